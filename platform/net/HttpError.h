#pragma once

#include <string>
#include <utility>
#include <vector>

namespace net {

enum class HttpErrorKind : int {
    ConnectionFailure = 1, // refused, host not found, reset, dropped before the body was complete
    TimedOut = 2,          // no progress for the request's time-out
    Cancelled = 3,         // cancel(), or the queue cancelled it after another request failed
    InvalidURL = 4,
    FileWrite = 5,         // the destination file could not be written or moved into place
    TooLarge = 6,          // a body kept in memory grew past its cap
};

// Why a request failed: a kind, a one-line description and details (the URL, the underlying
// reason), in the form a log line prints.
struct HttpError {
    HttpErrorKind kind = HttpErrorKind::ConnectionFailure;
    std::string localizedDescription;
    std::vector<std::pair<std::string, std::string>> userInfo;

    // "Error Domain=net Code=<kind> \"<localizedDescription>\""
    std::string description() const;
    // "{key = value; key = value}" in insertion order.
    std::string userInfoDescription() const;
};

} // namespace net
