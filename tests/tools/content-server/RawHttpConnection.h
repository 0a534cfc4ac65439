#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

// One TCP connection to a loopback server, spoken to by hand, so that a test sees exactly what the
// server sent: a body shorter than announced, a connection closed in mid-body, bytes that stop.
class RawHttpConnection {
public:
    explicit RawHttpConnection(int port);
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    bool isOpen() const { return socket_ >= 0; }
    // Sends "METHOD path HTTP/1.1", by default with Connection: close, so that a whole answer ends
    // with the connection; otherwise the connection stays open as a keep-alive one.
    bool sendRequest(const std::string& method, const std::string& path, bool closeAfter = true);
    // Reads until the server closes the connection; false when it stayed open for timeoutSeconds.
    bool readUntilClosed(double timeoutSeconds);
    // Reads until the body holds at least bytes bytes; false when none came for timeoutSeconds or it closed first.
    bool readBody(std::uint64_t bytes, double timeoutSeconds);

    int status() const;
    std::optional<std::uint64_t> contentLength() const;
    std::string header(const std::string& name) const;
    // What came after the headers.
    std::string body() const;

private:
    // Waits up to timeoutSeconds for bytes; false on time-out, close or error (closed_ tells).
    bool receiveSome(double timeoutSeconds);
    std::string headerBlock() const;

    int socket_ = -1;
    bool closed_ = false;
    std::string received_;
};

} // namespace testsupport
