/*
 * Serves predictable bodies and deliberate faults over loopback so that client tests need no
 * network. The constructor installs logging and routes, binds a free port and starts a thread that
 * accepts connections; the destructor frees blocked answers before it stops and joins that thread.
 * Handlers run on the server's threads, so the log and the release state sit behind one mutex,
 * while the concurrency counts are atomics. Stalled and paced answers wait on a shared condition
 * variable until the test lets them go on.
 */
#include "tests/platform/net/LoopbackServer.h"

#include <algorithm>
#include <chrono>

namespace nettest {

namespace {

// Only for routes whose pattern has a (\d+) group: matches[1] is that group, matches[0] the whole
// path. A number too large for stoull throws.
std::size_t sizeIn(const httplib::Request& request)
{
    return std::size_t(std::stoull(request.matches[1].str()));
}

// Sends the body from offset on, up to end, in pieces the sink takes.
bool sendRange(httplib::DataSink& sink, std::size_t offset, std::size_t end)
{
    std::string piece;
    while (offset < end) {
        // Caps a piece at 65536 bytes. A body of 300000 goes out as four full pieces and one of
        // 37856, without being built whole in memory.
        std::size_t length = std::min<std::size_t>(end - offset, 64 * 1024);
        piece.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            piece[i] = LoopbackServer::byteAt(offset + i);
        // The write fails once the client has gone, and passing false on ends the answer.
        if (!sink.write(piece.data(), piece.size()))
            return false;
        offset += length;
    }
    return true;
}

} // namespace

LoopbackServer::LoopbackServer()
{
    // Runs before a route is chosen, so requests that match none are logged too. Returning
    // Unhandled lets normal routing continue.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        log_.push_back(request.method + " " + request.path);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Each answer closes its connection: a kept-alive one would hold the server's stop for the
    // keep-alive time-out.
    server_.set_keep_alive_max_count(1);
    // A connection the client opened and left unused is dropped after a second, not five: the
    // stop waits for it.
    server_.set_keep_alive_timeout(1);
    addRoutes();
    addFaultRoutes();
    // Binding here, not in the thread, means port_ is set before url() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Returns only once the server runs, so a test can connect at once and the destructor's stop()
    // cannot come before the accept loop.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer()
{
    // Must come first: an answer still waiting for a release would keep its server thread busy,
    // and the join would not return.
    releaseStalls();
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

char LoopbackServer::byteAt(std::size_t offset)
{
    // The value depends on the position, so a lost or repeated byte shows as a mismatch: offsets
    // 0, 1 and 9 give 7, 38 and 30. The pattern repeats after 256 bytes.
    return char((offset * 31 + 7) & 0xFF);
}

std::string LoopbackServer::bodyOf(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = byteAt(i);
    return body;
}

void LoopbackServer::releaseStalls()
{
    {
        std::lock_guard lock(mutex_);
        // Not reset again, so stalls that begin later end immediately. It is changed under the
        // mutex so that a waiter cannot miss the notification between testing the flag and going
        // to sleep.
        stallsReleased_ = true;
    }
    // Stalled and paced answers share this condition variable, so waking just one could pick a
    // thread whose condition is still false.
    released_.notify_all();
}

std::vector<std::string> LoopbackServer::requestLog() const
{
    // Returns a copy taken under the lock, because server threads may append while the caller
    // reads.
    std::lock_guard lock(mutex_);
    return log_;
}

void LoopbackServer::releaseByte()
{
    {
        std::lock_guard lock(mutex_);
        // Releases add up: a byte released before the answer waits for it is still sent.
        ++bytesReleased_;
    }
    released_.notify_all();
}

// False when the stalls were released instead: the answer then closes early.
bool LoopbackServer::waitForByte()
{
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return bytesReleased_ > 0 || stallsReleased_; });
    // A byte already released is sent even if the stalls have been released as well.
    if (bytesReleased_ == 0)
        return false;
    --bytesReleased_;
    return true;
}

// Returns false by design: the content provider passes it on as a failure, which closes the
// connection before the announced length is reached.
bool LoopbackServer::waitForRelease()
{
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return stallsReleased_; });
    return false;
}

void LoopbackServer::addRoutes()
{
    server_.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_param_value("body"), request.get_param_value("type").c_str());
    });
    server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        std::size_t size = sizeIn(request);
        response.set_content_provider(size, "application/octet-stream",
                                      [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          return sendRange(sink, offset, offset + length);
                                      });
    });
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        std::size_t size = sizeIn(request);
        // set_content states a Content-Length, which the chunked answer to a GET lacks. A HEAD
        // request can therefore learn a size that the GET does not reveal.
        if (request.method == "HEAD") {
            response.set_content(bodyOf(size), "application/octet-stream");
            return;
        }
        response.set_chunked_content_provider("application/octet-stream",
                                              [size](std::size_t offset, httplib::DataSink& sink) {
                                                  // The provider is called again with a growing offset
                                                  // until done() ends the chunked body.
                                                  if (offset >= size) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  // The pause spreads the body out: 200000 bytes take
                                                  // 13 steps of up to 16384, so at least 130
                                                  // milliseconds.
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                                  return sendRange(sink, offset, std::min(size, offset + 16 * 1024));
                                              });
    });
    server_.Get("/error500", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("<html><body><h1>Internal Server Error</h1></body></html>", "text/html");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        int now = ++atOnce_;
        int most = mostAtOnce_;
        // Raises the maximum without a lock. When another thread changes it first, the failed
        // exchange reloads most, and the loop ends if that value is already as high as now.
        while (now > most && !mostAtOnce_.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Counted down before the answer leaves, so a request that the client starts on receiving
        // it is not counted as overlapping with this one.
        --atOnce_;
        response.set_content(bodyOf(1024), "application/octet-stream");
    });
}

void LoopbackServer::addFaultRoutes()
{
    server_.Get(R"(/drop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        std::size_t size = sizeIn(request);
        response.set_content_provider(size, "application/octet-stream",
                                      [size](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The first call sends half. The next one has a nonzero
                                          // offset and returns false, which closes the connection
                                          // short of the announced length.
                                          return offset == 0 && sendRange(sink, 0, size / 2);
                                      });
    });
    server_.Get(R"(/stall/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
        std::size_t size = sizeIn(request);
        response.set_content_provider(size, "application/octet-stream",
                                      [this, size](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The half is sent only at offset 0; the following call
                                          // blocks until the test or the destructor releases it.
                                          if (offset == 0)
                                              return sendRange(sink, 0, size / 2);
                                          return waitForRelease();
                                      });
    });
    server_.Get(R"(/paced/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
        std::size_t size = sizeIn(request);
        response.set_chunked_content_provider("application/octet-stream",
                                              [this, size](std::size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= size) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  // Takes one release for one byte, and gives up
                                                  // without sending if the stalls were released
                                                  // instead.
                                                  return waitForByte() && sendRange(sink, offset, offset + 1);
                                              });
    });
    // The redirect's own length must not be taken for the answer's.
    server_.Get(R"(/redirect/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect("/chunked/" + request.matches[1].str(), 302);
        response.set_content("moved", "text/plain");
    });
    server_.Get(R"(/huge/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content_provider(sizeIn(request), "application/octet-stream",
                                      [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                          // No more than the remaining length, so the answer does
                                          // not run past what it announced, and no more than 64
                                          // KiB is allocated at a time.
                                          std::string zeros(std::min<std::size_t>(length, 64 * 1024), '\0');
                                          return sink.write(zeros.data(), zeros.size());
                                      });
    });
}

} // namespace nettest
