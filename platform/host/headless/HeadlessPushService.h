#pragma once

#include "platform/services/PushService.h"

namespace host {

// The push service of a run without a display: registration always succeeds, at once, with a
// token made from the data folder (the Documents folder), so that runs over one data folder are
// one device and runs over another are another. It never delivers a notification.
class HeadlessPushService : public services::PushService {
public:
    void registerForRemoteNotifications(int types, Completion done) override;

    static services::DeviceToken tokenForDataFolder(const std::string& folder);
};

} // namespace host
