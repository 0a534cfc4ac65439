/*
 * Notes what the first finger of a touch sequence came down on, then leaves the tap itself to
 * TapGestureRecognizer. Each handler calls the base class before the tracking handler, so the
 * latter sees the updated state and touch count. The two landing flags hold until reset.
 */
#include "platform/ui/tables/RowTapGestureRecognizer.h"

#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"

namespace ui {

RowTapGestureRecognizer::RowTapGestureRecognizer(Action action, MotionProbe contentIsMoving)
    : TapGestureRecognizer(std::move(action)), contentIsMoving_(std::move(contentIsMoving))
{
}

void RowTapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    // Just the first finger sets the flags; a later one must not overwrite them. This comes before
    // the base class call, while the touch is not yet counted.
    if (state() == GestureState::Possible && numberOfTouches() == 0 && !touches.empty()) {
        landedOnInteractiveView_ = isInsideInteractiveView(touches.front()->view());
        stoppedMovingContent_ = contentIsMoving_ && contentIsMoving_();
    }
    TapGestureRecognizer::touchesBegan(touches, event);
    tellTrackingChanged();
}

void RowTapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    TapGestureRecognizer::touchesMoved(touches, event);
    tellTrackingChanged();
}

void RowTapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    TapGestureRecognizer::touchesEnded(touches, event);
    tellTrackingChanged();
}

void RowTapGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event)
{
    TapGestureRecognizer::touchesCancelled(touches, event);
    tellTrackingChanged();
}

void RowTapGestureRecognizer::reset()
{
    TapGestureRecognizer::reset();
    landedOnInteractiveView_ = false;
    stoppedMovingContent_ = false;
    tellTrackingChanged();
}

void RowTapGestureRecognizer::tellTrackingChanged()
{
    if (trackingChanged_)
        trackingChanged_();
}

// The hit view or one of its ancestors below the table.
bool RowTapGestureRecognizer::isInsideInteractiveView(const View* hit) const
{
    // The walk stops at the recognizer's own view: a table is itself a ScrollView and would
    // otherwise make every row count as interactive. A null hit gives false.
    for (const View* v = hit; v && v != view(); v = v->superview()) {
        if (dynamic_cast<const Control*>(v) || dynamic_cast<const ScrollView*>(v))
            return true;
    }
    return false;
}

} // namespace ui
