#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

namespace contentserver {

// The push registrations the server has received, one line each:
// "2024-05-01T12:00:00Z appid=600000100 token=0a1b...". The values come from outside and end
// up in a file, so only decimal identifiers and hexadecimal tokens are taken.
class PushRegistrationLog {
public:
    enum class Outcome { Recorded, Refused, NotWritten };

    // "" keeps no log; registrations are still checked and answered.
    void setPath(std::string path);
    Outcome record(std::string_view appID, std::string_view token,
                   std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

    static bool isValidAppID(std::string_view appID);
    static bool isValidToken(std::string_view token);
    static constexpr std::size_t kMaximumTokenLength = 200;

private:
    static std::string utcTimeText(std::chrono::system_clock::time_point when);

    std::mutex mutex_;
    std::string path_;
};

} // namespace contentserver
