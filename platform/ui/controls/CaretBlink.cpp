#include "platform/ui/controls/CaretBlink.h"

#include "platform/base/Timer.h"

namespace ui {

CaretBlink::CaretBlink(std::function<void()> changed) : changed_(std::move(changed)) {}

CaretBlink::~CaretBlink()
{
    stopTimer();
}

void CaretBlink::setRunning(bool running)
{
    if (running == isRunning())
        return;
    if (running) {
        schedule();
        return;
    }
    stopTimer();
    setShown(true);
}

void CaretBlink::restart()
{
    setShown(true);
    if (isRunning())
        schedule();
}

void CaretBlink::schedule()
{
    stopTimer();
    // The destructor invalidates the timer, so the action never outlives this object.
    timer_ = base::Timer::scheduledTimer(kInterval, true, [this](base::Timer&) { toggle(); });
}

void CaretBlink::stopTimer()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
}

void CaretBlink::toggle()
{
    setShown(!shown_);
}

void CaretBlink::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    if (changed_)
        changed_();
}

} // namespace ui
