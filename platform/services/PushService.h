#pragma once

#include "platform/services/DeviceToken.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace services {

// Where remote notifications come from. A host that can deliver them installs one; with none
// installed, registering does nothing at all. Asked on the main thread; it may answer from any
// thread, at once or later (ui::Application brings the answer to the main thread).
class PushService {
public:
    // The kinds of notification asked for, as a mask.
    static constexpr int kBadge = 1;
    static constexpr int kSound = 2;
    static constexpr int kAlert = 4;

    // A token, or no token and why not.
    using Completion = std::function<void(std::optional<DeviceToken> token, std::string error)>;

    virtual ~PushService() = default;
    virtual void registerForRemoteNotifications(int types, Completion done) = 0;

    // Null removes it.
    static void install(std::shared_ptr<PushService> service);
    static std::shared_ptr<PushService> current();
};

} // namespace services
