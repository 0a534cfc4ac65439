#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/TouchInput.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

// Turns a window's raw finger reports into touches: hit testing where a finger comes down, the
// touch phases delivered to the hit view (and up its responder chain), and the gesture recognizers
// of the hit view and its ancestors fed the same touches and arbitrated against each other.
class TouchDispatcher {
public:
    explicit TouchDispatcher(Window& window);
    ~TouchDispatcher();

    // Every finger that changed since the last call; fingers not named are stationary.
    void handle(const std::vector<TouchInput>& inputs, double timestamp);
    // Cancels every touch in progress (the window is hidden, the application leaves the front).
    void cancelAll(double timestamp);
    // A view left the window: its touches keep going, but it is no longer told about them.
    void viewLeftWindow(View& view);
    bool hasTouches() const;

private:
    struct State;
    Window& window_;
    std::unique_ptr<State> state_;
};

} // namespace ui
