#include "platform/services/PushService.h"

#include <mutex>

namespace services {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<PushService> service;
};

Installed& installed()
{
    static Installed shared;
    return shared;
}

} // namespace

void PushService::install(std::shared_ptr<PushService> service)
{
    std::lock_guard lock(installed().mutex);
    installed().service = std::move(service);
}

std::shared_ptr<PushService> PushService::current()
{
    std::lock_guard lock(installed().mutex);
    return installed().service;
}

} // namespace services
