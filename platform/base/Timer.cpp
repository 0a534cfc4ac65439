#include "platform/base/Timer.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace base {

namespace {
// As short as a timer may be, so that a repeating zero-interval timer cannot stall the loop.
constexpr double kMinimumInterval = 0.0001;
} // namespace

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(std::max(interval, kMinimumInterval)), repeats_(repeats), action_(std::move(action))
{
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Action action)
{
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(action));
    timer->fireDate_ = Clock::current().now() + timer->interval_;
    RunLoop::main().addTimer(timer);
    return timer;
}

void Timer::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    action_ = nullptr;
    RunLoop::main().removeTimer(this);
}

void Timer::fire()
{
    auto keepAlive = shared_from_this();
    double firedAt = fireDate_;
    if (repeats_) {
        double now = std::max(Clock::current().now(), firedAt);
        double missed = std::floor((now - firedAt) / interval_);
        fireDate_ = firedAt + (missed + 1) * interval_;
        // Rounding can leave the next date on or before now, which would fire twice at once.
        while (fireDate_ <= now)
            fireDate_ += interval_;
    } else {
        valid_ = false;
    }
    if (auto action = action_)
        action(*this);
    if (!repeats_)
        action_ = nullptr;
}

} // namespace base
