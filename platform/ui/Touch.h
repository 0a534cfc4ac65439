#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {

class View;
class Window;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen, from the moment it comes down until it lifts. The same object is
// reported in every phase, so it can be kept and compared by identity while it lasts.
class Touch {
public:
    TouchPhase phase() const { return phase_; }
    // In the coordinates of the view's bounds; null means the window's (= screen) coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInWindow() const { return location_; }
    // The view the touch came down on (the hit view); null once that view is gone.
    View* view() const { return view_.lock().get(); }
    // The same, kept alive while the caller holds it (the dispatch calls into it).
    std::shared_ptr<View> retainedView() const { return view_.lock(); }
    Window* window() const { return window_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    int identifier() const { return identifier_; }

    // Set by the window's touch dispatch.
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void moveTo(Point location, double timestamp)
    {
        previous_ = location_;
        location_ = location;
        timestamp_ = timestamp;
    }
    void begin(int identifier, Point location, double timestamp, Window* window, int tapCount)
    {
        identifier_ = identifier;
        location_ = previous_ = location;
        timestamp_ = timestamp;
        window_ = window;
        tapCount_ = tapCount;
        phase_ = TouchPhase::Began;
    }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }

private:
    int identifier_ = 0;
    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previous_;
    double timestamp_ = 0;
    int tapCount_ = 1;
    Window* window_ = nullptr;
    std::weak_ptr<View> view_;
};

} // namespace ui
