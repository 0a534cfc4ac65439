#include "platform/host/desktop/DesktopPushService.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "platform/base/StandardPaths.h"

#include <random>

namespace host {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void DesktopPushService::registerForRemoteNotifications(int, Completion done)
{
    std::string error;
    auto token = keptToken(&error);
    done(token, token ? std::string() : error);
}

std::optional<services::DeviceToken> DesktopPushService::keptToken(std::string* error)
{
    std::string folder = base::StandardPaths::configurationDirectory();
    std::string path = base::Path::join(folder, kTokenFileName);
    if (auto kept = readToken(path))
        return kept;
    auto token = newToken();
    std::string reason;
    if (!base::FileManager::createDirectory(folder, true, &reason)
        || !base::AtomicFile::write(path, hexText(token.bytes()) + "\n", &reason)) {
        if (error)
            *error = "cannot keep the device token in " + path + ": " + reason;
        return std::nullopt;
    }
    return token;
}

// Anything but the digits of one token (a damaged or hand-edited file) counts as no token.
std::optional<services::DeviceToken> DesktopPushService::readToken(const std::string& path)
{
    auto text = base::FileManager::contentsAtPath(path, 4 * kTokenBytes);
    if (!text)
        return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
    if (text->size() != 2 * kTokenBytes)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text->size(); i += 2) {
        int high = hexValue((*text)[i]);
        int low = hexValue((*text)[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return services::DeviceToken(bytes);
}

services::DeviceToken DesktopPushService::newToken()
{
    std::random_device source;
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (std::size_t i = 0; i < kTokenBytes; ++i)
        bytes += static_cast<char>(byte(source));
    return services::DeviceToken(bytes);
}

std::string DesktopPushService::hexText(const std::string& bytes)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += kHexDigits[c >> 4];
        text += kHexDigits[c & 0x0f];
    }
    return text;
}

} // namespace host
