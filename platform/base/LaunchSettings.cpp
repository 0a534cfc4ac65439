/*
 * Holds the content server URL for the process and guards it with a mutex.
 */
#include "platform/base/LaunchSettings.h"

#include <mutex>

namespace base {

namespace {
std::mutex settingsMutex;
std::optional<std::string> contentServer;
} // namespace

std::optional<std::string> LaunchSettings::contentServerURL()
{
    std::lock_guard lock(settingsMutex);
    // The copy is made before the lock is released.
    return contentServer;
}

void LaunchSettings::setContentServerURL(std::optional<std::string> url)
{
    std::lock_guard lock(settingsMutex);
    contentServer = std::move(url);
}

} // namespace base
