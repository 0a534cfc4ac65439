#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

// What happened to a control, as bits of a mask (the usual numbering).
enum ControlEvents : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// A control's state, as bits (normal is none of them).
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

// A view that turns touches into events and sends them to the actions registered for them.
// A finger that comes down highlights it; the control counts the finger as inside while it
// stays within the bounds grown by 70 points, and lifting it there is a touch-up-inside.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;

    // How far outside its bounds a finger still counts as inside.
    static constexpr float trackingMargin = 70;

    explicit Control(Rect frame = {});

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // ControlState bits.
    unsigned state() const;
    bool isTracking() const { return trackedTouch_ != nullptr; }

    // Actions run in the order they were added. target only identifies the action for removal.
    void addTarget(const void* target, Action action, unsigned events);
    // Stops the events for the target's actions (every target when null).
    void removeTarget(const void* target, unsigned events);
    void sendActionsForControlEvents(unsigned events);

    // A disabled control lets touches through to what lies below.
    View* hitTest(Point point, const Event* event) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Leaving the window ends the tracking.
    void didMoveToWindow() override;
    // Called after enabled, selected or highlighted changed (the look follows the state).
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Registration {
        const void* target;
        Action action;
        unsigned events;
    };

    const Touch* trackedTouchIn(const TouchSet& touches) const;
    bool isInsideTrackingArea(const Touch& touch) const;

    std::vector<Registration> registrations_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    const Touch* trackedTouch_ = nullptr;
    bool touchInside_ = false;
};

} // namespace ui
