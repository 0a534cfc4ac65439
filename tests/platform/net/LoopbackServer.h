#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A small HTTP server on 127.0.0.1 (a free port) in its own thread, with answers that behave
// well and badly on purpose:
//   /echo?type=T&body=B     B with Content-Type T
//   /bytes/N                N bytes with a Content-Length
//   /chunked/N              N bytes chunked (no length) in slow steps; HEAD names the length
//   /drop/N                 announces N bytes, sends half and closes
//   /stall/N                announces N bytes, sends half, then nothing until released
//   /paced/N                N bytes chunked, each one only when the test releases it
//   /redirect/N             a 302 with a short body of its own to /chunked/N
//   /error500               status 500 with an HTML page
//   /slow                   1 KB after a pause, counting the answers being made at once
//   /huge/N                 announces N bytes of zeros
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const;
    // Lets stalled answers go on (they close the connection).
    void releaseStalls();
    // Lets a paced answer send one more byte.
    void releaseByte();
    int mostAtOnce() const { return mostAtOnce_; }
    // "GET /bytes/10", in the order received.
    std::vector<std::string> requestLog() const;

    // The byte at an offset of every body this server makes.
    static char byteAt(std::size_t offset);
    static std::string bodyOf(std::size_t size);

private:
    void addRoutes();
    void addFaultRoutes();
    bool waitForRelease();
    bool waitForByte();

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> atOnce_{0};
    std::atomic<int> mostAtOnce_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stallsReleased_ = false;
    int bytesReleased_ = 0;
    std::vector<std::string> log_;
};

} // namespace nettest
