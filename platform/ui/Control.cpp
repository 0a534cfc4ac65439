/*
 * Turns touches into control events and runs the actions registered for them. One finger is
 * tracked from touchesBegan until it lifts, is cancelled or the control leaves its window, and the
 * highlight follows whether that finger is within the grown bounds. The touch handlers update
 * tracking and highlight before they send events, so an action already sees the new state.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

Control::Control(Rect frame) : View(frame) {}

void Control::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    // Bits combine: highlighted and selected together give 1 | 4 = 5, which is neither state alone
    // to a lookup that matches exactly.
    unsigned bits = ControlStateNormal;
    if (highlighted_)
        bits |= ControlStateHighlighted;
    if (!enabled_)
        bits |= ControlStateDisabled;
    if (selected_)
        bits |= ControlStateSelected;
    return bits;
}

void Control::addTarget(const void* target, Action action, unsigned events)
{
    if (!action || events == 0)
        return;
    registrations_.push_back({target, std::move(action), events});
}

void Control::removeTarget(const void* target, unsigned events)
{
    for (auto& registration : registrations_) {
        // Clears only the given bits: removing 0x40 from a registration for 0x41 leaves 0x01
        // active. An entry goes once no bits are left.
        if (!target || registration.target == target)
            registration.events &= ~events;
    }
    std::erase_if(registrations_, [](const Registration& registration) { return registration.events == 0; });
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // An action may remove actions or the control itself from the tree: run from a copy, with the
    // control kept alive.
    auto keepAlive = weak_from_this().lock();
    std::vector<Registration> matching;
    for (const auto& registration : registrations_) {
        // One shared bit is enough, and an action runs once per call even if several of its bits
        // match.
        if (registration.events & events)
            matching.push_back(registration);
    }
    for (auto& registration : matching)
        registration.action(*this);
}

View* Control::hitTest(Point point, const Event* event)
{
    return enabled_ ? View::hitTest(point, event) : nullptr;
}

const Touch* Control::trackedTouchIn(const TouchSet& touches) const
{
    // trackedTouch_ is not owned, so it is only compared by address; callers read the touch
    // through the pointer found in the set.
    auto found = std::find(touches.begin(), touches.end(), trackedTouch_);
    return found == touches.end() ? nullptr : *found;
}

bool Control::isInsideTrackingArea(const Touch& touch) const
{
    // Negative insets grow the bounds: a 100 by 40 control tracks over 240 by 180 points.
    return bounds().insetBy(-trackingMargin, -trackingMargin).contains(touch.locationInView(this));
}

void Control::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (!enabled_ || touches.empty())
        return;
    // A second finger does not take over; a tracked finger whose end never came here is gone.
    const TouchSet down = event.allTouches();
    if (trackedTouch_ && std::find(down.begin(), down.end(), trackedTouch_) != down.end())
        return;
    const Touch* touch = touches.front();
    trackedTouch_ = touch;
    touchInside_ = true;
    setHighlighted(true);
    unsigned events = ControlEventTouchDown;
    if (touch->tapCount() > 1)
        events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event&)
{
    const Touch* touch = trackedTouchIn(touches);
    if (!touch)
        return;
    const bool inside = isInsideTrackingArea(*touch);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds a bit to the drag event: moving out sends 8 | 32 = 40, and the next
    // move outside just 8.
    if (inside != touchInside_)
        events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event&)
{
    const Touch* touch = trackedTouchIn(touches);
    if (!touch)
        return;
    const bool inside = isInsideTrackingArea(*touch);
    // Cleared before the actions run, so isTracking() is already false inside them.
    trackedTouch_ = nullptr;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::didMoveToWindow()
{
    // Also called on entering a window, where nothing is reset. Leaving one sends no cancel event.
    if (window())
        return;
    trackedTouch_ = nullptr;
    touchInside_ = false;
    setHighlighted(false);
}

void Control::touchesCancelled(const TouchSet& touches, const Event&)
{
    if (!trackedTouchIn(touches))
        return;
    trackedTouch_ = nullptr;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

} // namespace ui
