#pragma once

#include "platform/ui/Window.h"

#include <chrono>
#include <memory>

namespace base {
class Timer;
}

namespace ui {

class Label;
class Screen;

// The device's status bar: a translucent black strip across the top of the screen with the time
// in the middle and a full battery at the right. It belongs to the system, not to the application:
// the screen renderer draws it over the application's windows, it takes no touches and no picture
// the application renders of its own windows holds it. The time moves on at each new minute.
class StatusBar : public Window {
public:
    static constexpr float kHeight = 20;

    explicit StatusBar(const Screen& screen);
    ~StatusBar() override;

    // The time shown, as "h:mm AM" in en_US.
    std::string timeText() const;
    // Shows the time of that moment and waits for the next minute.
    void showTime(std::chrono::system_clock::time_point now);

private:
    void scheduleNextMinute(std::chrono::system_clock::time_point now);

    std::shared_ptr<Label> time_;
    std::shared_ptr<base::Timer> nextMinute_;
};

} // namespace ui
