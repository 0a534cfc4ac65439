/*
 * Keeps the process-wide clock behind a mutex and makes a SystemClock at the first request when
 * none was installed.
 */
#include "platform/base/Clock.h"

#include "platform/base/SystemClock.h"

#include <mutex>
#include <vector>

namespace base {

namespace {
struct Installed {
    std::mutex mutex;
    const Clock* clock = nullptr;
    // Replaced clocks stay alive: another thread may still be reading one.
    std::vector<std::shared_ptr<const Clock>> kept;
};

Installed& installed()
{
    static Installed state;
    return state;
}
} // namespace

const Clock& Clock::current()
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    if (!state.clock) {
        state.kept.push_back(std::make_shared<SystemClock>());
        state.clock = state.kept.back().get();
    }
    // The reference stays valid after the lock is released because kept holds on to the clock.
    return *state.clock;
}

void Clock::setCurrent(std::shared_ptr<const Clock> clock)
{
    if (!clock)
        clock = std::make_shared<SystemClock>();
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    // The raw pointer is taken before the move below, which leaves clock null.
    state.clock = clock.get();
    state.kept.push_back(std::move(clock));
}

} // namespace base
