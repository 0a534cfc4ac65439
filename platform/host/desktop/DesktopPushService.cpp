#include "platform/host/desktop/DesktopPushService.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "platform/base/StandardPaths.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace host {

namespace {

bool lacksHardLinks(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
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
    std::string reason;
    std::optional<services::DeviceToken> token;
    if (base::FileManager::createDirectory(folder, true, &reason))
        token = keepUnlessKept(path, newToken(), &reason);
    if (!token && error)
        *error = "cannot keep the device token in " + path + ": " + reason;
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
    return services::DeviceToken::fromHex(*text);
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

// Written whole under a name of its own and then linked in: the file appears complete or not at
// all, and link() never replaces, so of two launches making a token at once only one succeeds.
// The others read the token that won; only a file that holds none is replaced.
std::optional<services::DeviceToken> DesktopPushService::keepUnlessKept(const std::string& path,
                                                                        const services::DeviceToken& token,
                                                                        std::string* reason)
{
    std::string side = sideFilePath(path);
    if (!base::AtomicFile::write(side, token.hex() + "\n", reason))
        return std::nullopt;
    std::optional<services::DeviceToken> kept;
    int linkError = ::link(side.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (!linkError)
        kept = token;
    else if (linkError == EEXIST)
        kept = readToken(path);
    // A damaged file, or a file system without hard links: replaced in one step, still whole.
    if (!kept && (linkError == EEXIST || lacksHardLinks(linkError))) {
        linkError = std::rename(side.c_str(), path.c_str()) == 0 ? 0 : errno;
        if (!linkError)
            kept = token;
    }
    ::unlink(side.c_str());
    if (!kept)
        *reason = std::strerror(linkError);
    return kept;
}

std::string DesktopPushService::sideFilePath(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    // Appended piece by piece: GCC 12 at -O3 takes "." + name for an overlapping copy (-Wrestrict).
    std::string name(1, '.');
    name.append(base::Path::lastComponent(path)).append(1, '.').append(std::to_string(::getpid()));
    name.append(1, '.').append(std::to_string(counter++)).append(".part");
    return base::Path::join(base::Path::deletingLastComponent(path), name);
}

} // namespace host
