#pragma once

#include "platform/ui/Geometry.h"

#include <deque>
#include <memory>

namespace ui {

class ModalPanel;
class Window;

// The alerts and action sheets of the application, one on screen at a time: a panel shown while
// another is up waits, in order, until the one before it has gone. The queue owns each panel from
// show() until its dismissal is over, and the window it is shown in for as long as it is up, so
// that callers may let go of theirs.
class ModalPanelQueue {
public:
    static ModalPanelQueue& shared();

    void enqueue(std::shared_ptr<ModalPanel> panel, Rect screenBounds);
    // A waiting panel leaves the queue; true when it was waiting.
    bool withdraw(const ModalPanel& panel);
    // The panel's dismissal is over: its window closes (the keys go back to the window below) and
    // the panel is let go, though the caller's reference keeps it for the rest of the call.
    void closeVisiblePanel(const ModalPanel& panel);
    // The next waiting panel appears if none is up.
    void showNextIfIdle();

    ModalPanel* visiblePanel() const { return visible_.panel.get(); }
    Window* visibleWindow() const { return visible_.window.get(); }
    std::size_t waitingCount() const { return waiting_.size(); }

    // Forgets every panel, shown or waiting, without telling their delegates (tests and hosts
    // starting again in the same process). Every application reset runs it first, while the
    // panel's window is still listed. It is the one way a panel is cleared without a dismissal:
    // the panels' windows are the queue's own and nothing else closes them.
    void reset();

private:
    struct Waiting {
        std::shared_ptr<ModalPanel> panel;
        Rect screenBounds;
    };
    struct Visible {
        std::shared_ptr<ModalPanel> panel;
        std::shared_ptr<Window> window;
    };

    ModalPanelQueue() = default;
    void present(Waiting next);

    std::deque<Waiting> waiting_;
    Visible visible_;
};

} // namespace ui
