#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

// A web server on 127.0.0.1 (a free port) in its own thread that answers GET requests from a
// table of paths, one request a connection, connections side by side; a path it does not know gets
// a 404 page.
class PageServer {
public:
    PageServer();
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    void serve(const std::string& path, const std::string& contentType, const std::string& body);
    std::string url(const std::string& path) const;
    // The paths asked for, in order.
    std::vector<std::string> requestedPaths() const;

private:
    struct Answer {
        std::string contentType;
        std::string body;
    };
    void run();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requested_;
    std::thread thread_;
    std::vector<std::thread> connections_;
};

} // namespace webtest
