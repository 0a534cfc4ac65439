#pragma once

#include "platform/ui/controls/Ticker.h"

#include <functional>

namespace ui {

// Whether a caret shows at this moment: solid when it starts and after every restart, then off
// and on every interval. It ticks only while running, so a caret nobody sees costs nothing.
class CaretBlink {
public:
    static constexpr double kInterval = 0.5;

    // changed is called whenever the caret appears or disappears.
    explicit CaretBlink(std::function<void()> changed);

    bool isRunning() const { return ticker_.isRunning(); }
    void setRunning(bool running);
    // Solid again, with a whole interval before it next goes off (an edit or a caret move).
    void restart();
    // Always true while not running: a caret that does not blink is solid.
    bool isShown() const { return shown_; }

private:
    void toggle();
    void setShown(bool shown);

    std::function<void()> changed_;
    bool shown_ = true;
    Ticker ticker_{kInterval, [this] { toggle(); }};
};

} // namespace ui
