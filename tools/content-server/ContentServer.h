#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace contentserver {

// How a path misbehaves on purpose, for the tests.
enum class Fault {
    None,
    DropMidBody,  // sends the headers with the full length and half the body, then closes
    Stall,        // sends the headers and half the body, then sends nothing more until released
    WrongLength,  // announces a Content-Length twice the body's, sends the body and closes
    ErrorPage500, // answers status 500 with an HTML error page
};

// The reference content server: serves a content folder at the paths the application asks for.
//
// The folder holds what a static deployment holds:
//   pindrel/resources/iphone/<package>.zip, pindrel/resources/iphone_retina/<package>.zip
//   pindrel/resources/packages.json     metadata: [{"filename", "description", "type"}, ...]
//   pindrel/resources/get_res_lists.php optional; when present it is served as it is, otherwise
//                                       the list is built from the metadata and the packages
//   ads/Pindrel.zip, pindrel/help/iphone/help_main.php (and the pictures it links)
// and /apns/register_push_device.php appends "appid token" lines to the push log.
// Paths are matched as the client sends them: "//pindrel/resources/..." reaches the same files.
// Nothing outside the folder is ever served, through symbolic links neither.
class ContentServer {
public:
    explicit ContentServer(std::string contentFolder);
    ~ContentServer(); // stops
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    void setPushLogPath(std::string path);
    // Binds and starts serving on its own threads; port 0 picks a free port. The port, or null when
    // it cannot bind.
    std::optional<int> start(const std::string& host = "127.0.0.1", int port = 0);
    void stop();
    int port() const;
    // "http://127.0.0.1:<port>": the application's content server setting.
    std::string baseURL() const;

    // Faults and sizes by request path without the leading slashes ("pindrel/resources/iphone/a.zip").
    void setFault(const std::string& path, Fault fault);
    // Answers the path with a body of exactly this many bytes (the file's first bytes, then zeros).
    void setServedSize(const std::string& path, std::uint64_t bytes);
    void clearFaults();
    // Lets every stalled answer go on (they also go on when the server stops).
    void releaseStalls();

    // The package list as it would be served now (the static file or the one built).
    std::string packageList() const;
    // Request paths as received, in order, with the method: "GET //pindrel/resources/get_res_lists.php".
    // Only the most recent ones are kept (RequestLog::kKeptLines).
    std::vector<std::string> requestLog() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace contentserver
