#include "AcceptedConnections.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace contentserver {

namespace {

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

} // namespace

void AcceptedConnections::shutDown(int localPort)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::string name = entry.path().filename().string();
        int fd = -1;
        auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (failure == std::errc() && end == name.data() + name.size() && isAcceptedOn(fd, localPort))
            ::shutdown(fd, SHUT_RDWR);
    }
}

// A connected socket whose own end is the port: the server's side of a connection, never a
// client's in the same process (whose peer is the port) nor the listening socket (no peer).
bool AcceptedConnections::isAcceptedOn(int fd, int localPort)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || portOf(local) != localPort)
        return false;
    sockaddr_storage peer{};
    length = sizeof peer;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

} // namespace contentserver
