/*
 * Binds a loopback port and answers HTTP requests from a table that a test can fill while the
 * server runs. The constructor starts a thread on run(), which accepts connections and hands each
 * to a thread of its own running answer(). The table and the list of requested paths are shared
 * between those threads and the test, so both are touched under mutex_, while stopping_ is the
 * flag that ends the waiting loops at destruction.
 */
#include "tests/platform/ui/web/PageServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace webtest {

PageServer::PageServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 leaves the choice to the system; getsockname below reads back the port it picked, for
    // url().
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

PageServer::~PageServer()
{
    stopping_ = true;
    thread_.join();
    // run() alone adds to connections_, so its thread must have ended before this walk.
    for (auto& connection : connections_)
        connection.join();
    ::close(listener_);
}

void PageServer::serve(const std::string& path, const std::string& contentType, const std::string& body)
{
    std::lock_guard lock(mutex_);
    answers_[path] = {contentType, body};
}

std::string PageServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> PageServer::requestedPaths() const
{
    std::lock_guard lock(mutex_);
    return requested_;
}

void PageServer::run()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit lets the loop look at stopping_ again when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        // Each on its own, so that a connection the client opened and left idle holds up no other.
        connections_.emplace_back([this, connection] {
            answer(connection);
            ::close(connection);
        });
    }
}

void PageServer::answer(int connection)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 20) == 0) {
            if (stopping_)
                return;
            continue;
        }
        ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return;
        request.append(buffer, std::size_t(count));
    }
    auto pathStart = request.find(' ') + 1;
    // For "GET /a HTTP/1.1" pathStart is 4 and the next space is at 6, which gives "/a".
    std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Answer found{"text/html", "<html><body>Not here</body></html>"};
    std::string status = "404 Not Found";
    {
        std::lock_guard lock(mutex_);
        requested_.push_back(path);
        auto known = answers_.find(path);
        if (known != answers_.end()) {
            // A copy, so that the sending below needs no lock.
            found = known->second;
            status = "200 OK";
        }
    }
    std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: " + found.contentType
        + "\r\nContent-Length: " + std::to_string(found.body.size()) + "\r\nConnection: close\r\n\r\n" + found.body;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE. One
        // call may take only part of the response, hence the loop.
        ssize_t count = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += std::size_t(count);
    }
}

} // namespace webtest
