/*
 * Speaks HTTP/1.1 over a plain loopback socket and gathers whatever arrives, headers and body
 * alike, in one growing string. The constructor connects, sendRequest writes the request, and the
 * two read methods loop over receiveSome until their condition holds or nothing more comes. The
 * accessors parse the gathered text anew at each call, so they can be asked in mid-answer and
 * reflect what has arrived so far.
 */
#include "RawHttpConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testsupport {

namespace {

constexpr const char* kHeaderEnd = "\r\n\r\n";

std::string lowercase(std::string text)
{
    // Taking the character as unsigned keeps bytes above 127 from reaching tolower as negative
    // values, which is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

RawHttpConnection::RawHttpConnection(int port)
{
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect ends in the same state as a failed socket call, -1, which is what isOpen
    // tests.
    if (socket_ >= 0 && ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

RawHttpConnection::~RawHttpConnection()
{
    if (socket_ >= 0)
        ::close(socket_);
}

bool RawHttpConnection::sendRequest(const std::string& method, const std::string& path, bool closeAfter)
{
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          (closeAfter ? "Connection: close\r\n" : "") + "\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
    // would end the test process. A partial send counts as failure.
    return isOpen() && ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
}

bool RawHttpConnection::readUntilClosed(double timeoutSeconds)
{
    while (!closed_) {
        // receiveSome is false for a time-out as well as for the end; closed_ separates the two.
        if (!receiveSome(timeoutSeconds))
            return closed_;
    }
    return true;
}

bool RawHttpConnection::readBody(std::uint64_t bytes, double timeoutSeconds)
{
    // The header check matters when bytes is 0: an empty body would otherwise satisfy the loop
    // before the headers were in.
    while (received_.find(kHeaderEnd) == std::string::npos || body().size() < bytes) {
        if (!receiveSome(timeoutSeconds))
            return false;
    }
    return true;
}

bool RawHttpConnection::receiveSome(double timeoutSeconds)
{
    if (!isOpen() || closed_)
        return false;
    pollfd ready{socket_, POLLIN, 0};
    // The time-out applies to one wait, not the whole read, so a server that keeps trickling bytes
    // restarts it each time.
    if (::poll(&ready, 1, static_cast<int>(timeoutSeconds * 1000)) <= 0)
        return false;
    char buffer[65536];
    ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
    if (count <= 0) {
        closed_ = true;
        return false;
    }
    received_.append(buffer, static_cast<std::size_t>(count));
    return true;
}

int RawHttpConnection::status() const
{
    // "HTTP/1.1 200 OK"
    if (received_.size() < 12 || received_.compare(0, 5, "HTTP/") != 0)
        return 0;
    // In "HTTP/1.1 200 OK" the first space is at 8; atoi starts at 9 and stops at the next space,
    // giving 200.
    return std::atoi(received_.c_str() + received_.find(' ') + 1);
}

std::optional<std::uint64_t> RawHttpConnection::contentLength() const
{
    std::string value = header("Content-Length");
    if (value.empty())
        return std::nullopt;
    return std::stoull(value);
}

std::string RawHttpConnection::header(const std::string& name) const
{
    std::string block = lowercase(headerBlock());
    // The leading line break ties the name to the start of a line, so "Length" does not match
    // inside "Content-Length".
    std::string wanted = "\r\n" + lowercase(name) + ":";
    auto at = block.find(wanted);
    if (at == std::string::npos)
        return {};
    auto start = block.find_first_not_of(' ', at + wanted.size());
    auto end = block.find("\r\n", start);
    // The value as sent, not lowercased.
    return headerBlock().substr(start, end - start);
}

std::string RawHttpConnection::body() const
{
    auto end = received_.find(kHeaderEnd);
    return end == std::string::npos ? std::string() : received_.substr(end + 4);
}

std::string RawHttpConnection::headerBlock() const
{
    auto end = received_.find(kHeaderEnd);
    // Keeping the first two of the four end bytes leaves the last header its line break, which
    // header() needs to find where the value ends.
    return end == std::string::npos ? received_ : received_.substr(0, end + 2);
}

} // namespace testsupport
