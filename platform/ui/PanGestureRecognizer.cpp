/*
 * Turns the movement of one or more fingers into a translation and a velocity, both measured in
 * window space and converted to a view's space on request. The measured point is the centroid of
 * the tracked fingers less the jumps caused by fingers coming and going. Touch handlers update the
 * tracked set first, then the jump, then the motion samples, and change state last; reset() clears
 * the measurements for the next gesture.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace ui {

Point PanGestureRecognizer::translationInView(const View* view) const
{
    Point now = steadyLocation();
    return vectorInView({now.x - startInWindow_.x, now.y - startInWindow_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    // Moves the start rather than storing an offset: with the fingers at x 150, setting 20 puts
    // the start at 130, and moving on to 160 then reads 30.
    Point inWindow = vectorFromView(translation, view);
    Point now = steadyLocation();
    startInWindow_ = {now.x - inWindow.x, now.y - inWindow.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    return vectorInView(motion_.velocity(), view);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    auto adopted = touchesToAdopt(touches);
    if (adopted.empty())
        return;
    // Both this and the centroid must be read before the new touches are tracked, as tracking
    // changes them.
    bool firstFingers = numberOfTouches() == 0;
    Point before = locationInView(nullptr);
    trackTouches(adopted);
    if (firstFingers) {
        startInWindow_ = locationInView(nullptr);
        jump_ = {};
        motion_.clear();
    } else {
        absorbCentroidJump(before);
    }
    motion_.add(steadyLocation(), event.timestamp());
    // Only a gesture that has not begun can fail this way; once active, touchesToAdopt() has
    // already left the extra fingers out.
    if (state() == GestureState::Possible && int(numberOfTouches()) > maximumTouches_)
        setState(GestureState::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (trackedAmong(touches).empty())
        return;
    motion_.add(steadyLocation(), event.timestamp());
    if (isActive())
        setState(GestureState::Changed);
    else if (int(numberOfTouches()) >= minimumTouches_ && hasMovedFarEnough())
        setState(GestureState::Began);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    auto mine = trackedAmong(touches);
    if (mine.empty())
        return;
    Point before = locationInView(nullptr);
    untrackTouches(mine);
    if (numberOfTouches() > 0)
        absorbCentroidJump(before);
    motion_.add(steadyLocation(), event.timestamp());
    if (numberOfTouches() > 0)
        return;
    // Fingers that lift before the pan began make it fail, so a tap does not end as a pan.
    setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&)
{
    auto mine = trackedAmong(touches);
    if (mine.empty())
        return;
    untrackTouches(mine);
    setState(isActive() ? GestureState::Cancelled : GestureState::Failed);
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    startInWindow_ = {};
    jump_ = {};
    motion_.clear();
}

Point PanGestureRecognizer::steadyLocation() const
{
    Point centroid = locationInView(nullptr);
    return {centroid.x - jump_.x, centroid.y - jump_.y};
}

// Before it began, every finger counts (too many make it fail); after, only up to the maximum.
TouchSet PanGestureRecognizer::touchesToAdopt(const TouchSet& touches) const
{
    if (hasFinished())
        return {};
    if (!isActive())
        return touches;
    TouchSet adopted;
    for (auto* touch : touches) {
        // Counts fingers already tracked and those just taken: with a maximum of 2 and one
        // tracked, two arriving together add only one.
        if (int(numberOfTouches() + adopted.size()) >= maximumTouches_)
            break;
        adopted.push_back(touch);
    }
    return adopted;
}

// With one finger at x 100 and a second landing at 200, the centroid goes to 150; the jump grows
// by 50 and steadyLocation() stays at 100. Jumps add up over the whole gesture.
void PanGestureRecognizer::absorbCentroidJump(Point centroidBefore)
{
    Point after = locationInView(nullptr);
    jump_.x += after.x - centroidBefore.x;
    jump_.y += after.y - centroidBefore.y;
}

bool PanGestureRecognizer::hasMovedFarEnough() const
{
    Point now = steadyLocation();
    // Straight-line distance, with the limit included: 6 across and 8 down make exactly 10, which
    // is enough.
    return std::hypot(now.x - startInWindow_.x, now.y - startInWindow_.y) >= kHysteresis;
}

} // namespace ui
