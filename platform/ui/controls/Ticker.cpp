/*
 * Keeps a repeating timer whose existence is itself the running state: starting makes one,
 * stopping invalidates and drops it, and restarting replaces it.
 */
#include "platform/ui/controls/Ticker.h"

#include "platform/base/Timer.h"

namespace ui {

Ticker::Ticker(double interval, std::function<void()> tick) : interval_(interval), tick_(std::move(tick)) {}

Ticker::~Ticker()
{
    stopTimer();
}

void Ticker::setRunning(bool running)
{
    if (running == isRunning())
        return;
    if (running)
        schedule();
    else
        stopTimer();
}

void Ticker::restart()
{
    if (isRunning())
        schedule();
}

void Ticker::schedule()
{
    // Without this, a restart would leave the earlier timer beating beside the new one.
    stopTimer();
    timer_ = base::Timer::scheduledTimer(interval_, true, [this](base::Timer&) {
        if (tick_)
            tick_();
    });
}

void Ticker::stopTimer()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
}

} // namespace ui
