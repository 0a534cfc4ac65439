#pragma once

#include "platform/services/PushService.h"

#include <optional>
#include <string>

namespace host {

// The desktop's push service: one device token for this installation, made on the first
// registration and kept in the configuration folder's "device-token" file (64 hexadecimal
// digits), so that every later launch registers as the same device. Two first launches at once
// end with the same token: the file is only ever created, never replaced, while it holds one.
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
    // The token now in the file: this one when the file was made here, the one another launch
    // made first otherwise. Null, with the reason, when neither can be had.
    static std::optional<services::DeviceToken> keepUnlessKept(const std::string& path,
                                                               const services::DeviceToken& token,
                                                               std::string* reason);
    static std::string sideFilePath(const std::string& path);
};

} // namespace host
