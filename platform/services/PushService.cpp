/*
 * Holds the process's one push service; the holder is created on first use, so installing needs no
 * earlier set-up call.
 */
#include "platform/services/PushService.h"

#include "platform/services/InstalledService.h"

namespace services {

namespace {

InstalledService<PushService>& installed()
{
    static InstalledService<PushService> shared;
    return shared;
}

} // namespace

void PushService::install(std::shared_ptr<PushService> service)
{
    installed().install(std::move(service));
}

std::shared_ptr<PushService> PushService::current()
{
    return installed().current();
}

} // namespace services
