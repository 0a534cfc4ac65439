#pragma once

#include <functional>
#include <memory>

namespace base {
class Timer;
}

namespace ui {

// Whether a caret shows at this moment: solid when it starts and after every restart, then off
// and on every interval. The timer exists only while running, so a caret nobody sees costs nothing.
class CaretBlink {
public:
    static constexpr double kInterval = 0.5;

    // changed is called whenever the caret appears or disappears.
    explicit CaretBlink(std::function<void()> changed);
    ~CaretBlink();
    CaretBlink(const CaretBlink&) = delete;
    CaretBlink& operator=(const CaretBlink&) = delete;

    bool isRunning() const { return bool(timer_); }
    void setRunning(bool running);
    // Solid again, with a whole interval before it next goes off (an edit or a caret move).
    void restart();
    // Always true while not running: a caret that does not blink is solid.
    bool isShown() const { return shown_; }

private:
    void schedule();
    void stopTimer();
    void toggle();
    void setShown(bool shown);

    std::function<void()> changed_;
    std::shared_ptr<base::Timer> timer_;
    bool shown_ = true;
};

} // namespace ui
