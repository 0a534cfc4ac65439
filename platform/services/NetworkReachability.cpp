/*
 * Stores the host's reachability check and runs it on each question, with no result cached.
 */
#include "platform/services/NetworkReachability.h"

#include <mutex>

namespace services {

namespace {

struct Installed {
    std::mutex mutex;
    std::function<bool()> check;
};

Installed& installed()
{
    static Installed shared;
    return shared;
}

} // namespace

bool NetworkReachability::isReachable()
{
    // Copied out so that the check runs without the lock: it may be slow, or call install itself,
    // without blocking others or deadlocking.
    std::function<bool()> check;
    {
        std::lock_guard lock(installed().mutex);
        check = installed().check;
    }
    return check && check();
}

void NetworkReachability::install(std::function<bool()> check)
{
    std::lock_guard lock(installed().mutex);
    installed().check = std::move(check);
}

} // namespace services
