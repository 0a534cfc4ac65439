/*
 * Keeps one process-wide flag that the installed check reads at each call, so a switch needs no
 * new install.
 */
#include "platform/host/headless/HeadlessReachability.h"

#include "platform/services/NetworkReachability.h"

#include <atomic>

namespace host {

namespace {
std::atomic<bool> reachable{true};
} // namespace

void HeadlessReachability::install()
{
    // Undoes a switch-off left by an earlier session.
    reachable = true;
    services::NetworkReachability::install([] { return reachable.load(); });
}

void HeadlessReachability::setReachable(bool isReachable)
{
    reachable = isReachable;
}

bool HeadlessReachability::isReachable()
{
    return reachable;
}

} // namespace host
