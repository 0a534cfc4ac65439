#pragma once

// Host-internal: application code never includes this.

#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace host {

// Where a running instance takes notifications sent from the command line (`--notify TEXT`): a
// local socket named per user and data folder, so that a notification reaches the instance
// that runs over the same data. One message a connection: the text's length (4 bytes, big
// endian) and its UTF-8 bytes; the instance answers "ok" once the text was handed on.
class DesktopNotificationServer {
public:
    using Receiver = std::function<void(const std::string& text)>;
    static constexpr std::size_t kLargestText = 64 * 1024;
    static constexpr const char* kAnswer = "ok\n";

    // Told on the main thread (Qt's event loop).
    explicit DesktopNotificationServer(Receiver receiver);
    ~DesktopNotificationServer();
    DesktopNotificationServer(const DesktopNotificationServer&) = delete;
    DesktopNotificationServer& operator=(const DesktopNotificationServer&) = delete;

    // Starts taking notifications; false, with the reason, when another instance over the same
    // data already does (or the socket cannot be made). A socket left by an instance that ended
    // without closing it is replaced.
    bool listen(std::string* error);

    // The socket's name for the current user and Documents folder (base::StandardPaths).
    static std::string channelName();

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    Receiver receiver_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace host
