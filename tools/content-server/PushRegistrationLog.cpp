/*
 * Checks push registrations and appends a UTC-stamped line for each accepted one when a path is
 * set. The checks need no lock; after them the mutex covers both the path and the write, so lines
 * from concurrent requests do not mix and setPath() waits for a record in progress.
 */
#include "PushRegistrationLog.h"

#include <algorithm>
#include <ctime>
#include <fstream>

namespace contentserver {

namespace {

// Longer than any identifier an application store hands out, short enough for one log line.
constexpr std::size_t kMaximumAppIDLength = 20;

// Plain ASCII ranges: the locale must not widen what is let into the file.
bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

void PushRegistrationLog::setPath(std::string path)
{
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

PushRegistrationLog::Outcome PushRegistrationLog::record(std::string_view appID, std::string_view token,
                                                         std::chrono::system_clock::time_point when)
{
    if (!isValidAppID(appID) || !isValidToken(token))
        return Outcome::Refused;
    std::lock_guard lock(mutex_);
    if (path_.empty())
        return Outcome::Recorded;
    // Opened afresh for each line in append mode, which creates a missing file and keeps earlier
    // lines.
    std::ofstream log(path_, std::ios::app | std::ios::binary);
    log << utcTimeText(when) << " appid=" << appID << " token=" << token << '\n';
    // Flushed before the stream is tested; otherwise a failed write could surface only at closing,
    // after Recorded was returned.
    log.flush();
    return log ? Outcome::Recorded : Outcome::NotWritten;
}

bool PushRegistrationLog::isValidAppID(std::string_view appID)
{
    // all_of is true for an empty range, so emptiness needs its own test.
    return !appID.empty() && appID.size() <= kMaximumAppIDLength && std::all_of(appID.begin(), appID.end(), isDecimalDigit);
}

bool PushRegistrationLog::isValidToken(std::string_view token)
{
    return !token.empty() && token.size() <= kMaximumTokenLength && std::all_of(token.begin(), token.end(), isHexDigit);
}

std::string PushRegistrationLog::utcTimeText(std::chrono::system_clock::time_point when)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace contentserver
