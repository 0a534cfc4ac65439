#pragma once

#include "platform/services/PushService.h"

#include <optional>
#include <string>

namespace host {

// The desktop's push service: one device token for this installation, made on the first
// registration and kept in the configuration folder's "device-token" file (64 hexadecimal
// digits), so that every later launch registers as the same device.
class DesktopPushService : public services::PushService {
public:
    static constexpr const char* kTokenFileName = "device-token";
    static constexpr std::size_t kTokenBytes = 32;

    void registerForRemoteNotifications(int types, Completion done) override;

    // The kept token, made and kept now when there is none (or the file holds no token); null,
    // with the reason, when a new one cannot be kept.
    static std::optional<services::DeviceToken> keptToken(std::string* error);

private:
    static std::optional<services::DeviceToken> readToken(const std::string& path);
    static services::DeviceToken newToken();
    static std::string hexText(const std::string& bytes);
};

} // namespace host
