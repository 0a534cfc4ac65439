/*
 * Keeps one process-wide busy count and a change counter under a mutex, and wakes the waiters
 * whenever either moves. Tokens raise and lower the count over their lifetime; a notification
 * moves only the change counter.
 */
#include "platform/base/BackgroundActivity.h"

#include <condition_variable>
#include <mutex>

namespace base {

namespace {
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int busy = 0;
    unsigned long generation = 0;
};

State& state()
{
    static State shared;
    return shared;
}

void change(int delta)
{
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.busy += delta;
        ++s.generation;
    }
    s.changed.notify_all();
}
} // namespace

BackgroundActivity::Token::Token()
{
    change(+1);
}

BackgroundActivity::Token::~Token()
{
    change(-1);
}

int BackgroundActivity::busyCount()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.busy;
}

bool BackgroundActivity::waitUntilIdle(std::chrono::milliseconds timeout)
{
    auto& s = state();
    std::unique_lock lock(s.mutex);
    return s.changed.wait_for(lock, timeout, [&] { return s.busy == 0; });
}

void BackgroundActivity::notifyChange()
{
    change(0);
}

void BackgroundActivity::waitForChange(std::chrono::milliseconds timeout)
{
    auto& s = state();
    std::unique_lock lock(s.mutex);
    // Comparing generations rather than counts also catches a notification, which leaves the count
    // alone, and a rise and fall such as 1, 2, 1 between two wake-ups.
    auto seen = s.generation;
    s.changed.wait_for(lock, timeout, [&] { return s.generation != seen; });
}

} // namespace base
