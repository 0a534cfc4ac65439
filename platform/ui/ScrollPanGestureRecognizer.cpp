#include "platform/ui/ScrollPanGestureRecognizer.h"

namespace ui {

void ScrollPanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    bool first = !fingersDown_;
    fingersDown_ = true;
    if (first && fingerDown_ && view())
        fingerDown_();
    PanGestureRecognizer::touchesBegan(touches, event);
}

void ScrollPanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    PanGestureRecognizer::touchesEnded(touches, event);
    if (numberOfTouches() == 0)
        reportLiftedOnce();
}

void ScrollPanGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event)
{
    PanGestureRecognizer::touchesCancelled(touches, event);
    if (numberOfTouches() == 0)
        reportLiftedOnce();
}

// A recognizer that lost to another one may hear no more of its touches; its reset is the last word.
void ScrollPanGestureRecognizer::reset()
{
    PanGestureRecognizer::reset();
    reportLiftedOnce();
}

void ScrollPanGestureRecognizer::reportLiftedOnce()
{
    if (!fingersDown_)
        return;
    fingersDown_ = false;
    if (fingersLifted_ && view())
        fingersLifted_();
}

} // namespace ui
