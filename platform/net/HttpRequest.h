#pragma once

#include "platform/net/HttpError.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Timer;
} // namespace base

namespace net {

class HttpRequestDelegate;
class RequestQueue;
class Transfer;

enum class HttpMethod { Get, Head };

// One HTTP request. Made, configured and read on the main thread; the transfer itself runs on the
// client's own thread, and every callback (progress, finish, failure) arrives on the main thread
// through the main run loop. While it runs, the client keeps the request alive.
//
// The time-out means "no progress for N seconds": it is measured on the current clock (a virtual
// one in tests) and restarts with every byte that arrives.
//
// With a destination path the body goes into a side file next to it as bytes arrive; only a
// completed transfer moves it over the destination, and a failed one removes it. Without one,
// the body is kept in memory up to kMaxBodyBytes. While one request downloads to a destination,
// another one for the same destination fails as it starts (FileWrite).
//
// A reset of the main run loop ends every running request, and every request a queue holds, as
// cancelled and without telling anyone: the reports they wait for go with it.
//
// The HTTP status code never makes a request fail: a 500 with an HTML page is a finished request.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using UserInfo = std::map<std::string, std::any>;
    static constexpr double kDefaultTimeOutSeconds = 10;
    static constexpr std::uint64_t kMaxBodyBytes = 64ull << 20;

    static std::shared_ptr<HttpRequest> requestWithURL(std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    HttpMethod requestMethod() const { return method_; }
    void setRequestMethod(HttpMethod method) { method_ = method; }
    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    const std::string& downloadDestinationPath() const { return destinationPath_; }
    void setDownloadDestinationPath(std::string path) { destinationPath_ = std::move(path); }
    // The side file the body is written into while it arrives.
    std::string temporaryFileDownloadPath() const;
    // Told the fraction received, 0 to 1, as bytes arrive (only while the total is known) and 1 at
    // the end of a successful transfer, when it was not told yet: that last one comes once the
    // request has finished, so cancelling from it does nothing.
    void setDownloadProgressHandler(std::function<void(float)> handler) { progressHandler_ = std::move(handler); }
    const UserInfo& userInfo() const { return userInfo_; }
    void setUserInfo(UserInfo info) { userInfo_ = std::move(info); }
    HttpRequestDelegate* delegate() const { return delegate_; }
    void setDelegate(HttpRequestDelegate* delegate) { delegate_ = delegate; }

    // Starts the request on its own, outside any queue. Returns at once.
    void startAsynchronous();
    // Ends a request that has not ended yet; it is reported as failed (Cancelled). Nothing happens
    // for one that has ended.
    void cancel();
    // Cancels without telling anyone (the delegate is going away).
    void clearDelegatesAndCancel();

    bool isExecuting() const { return state_ == State::Executing; }
    bool isFinished() const { return state_ == State::Finished || state_ == State::Failed; }
    bool isCancelled() const { return cancelled_; }

    // After the end.
    int responseStatusCode() const { return statusCode_; }
    // By name, case-insensitively; the last one when it appears more than once.
    std::optional<std::string> responseHeader(const std::string& name) const;
    // The raw body, when no destination path was set.
    const std::string& responseData() const { return body_; }
    // The body as UTF-8 text, decoded from the character set the Content-Type names, or from
    // ISO 8859-1 when it names none (an unknown name is taken as ISO 8859-1 too).
    std::string responseString() const;
    // The length the server announced, or the one a HEAD request learned.
    std::optional<std::uint64_t> contentLength() const { return contentLength_; }
    std::uint64_t totalBytesRead() const { return bytesRead_; }
    const std::optional<HttpError>& error() const { return error_; }

private:
    friend class RequestQueue;
    friend class Transfer;
    enum class State { Ready, Queued, Executing, Finished, Failed };

    explicit HttpRequest(std::string url);

    void startTransfer();
    bool claimSidePath();
    void failSoon(HttpErrorKind kind, std::string reason);
    // What the transfer reports, on the main thread.
    void headersArrived(int statusCode, std::multimap<std::string, std::string> headers,
                        std::optional<std::uint64_t> contentLength);
    void bytesArrived(std::uint64_t totalBytes);
    void transferEnded(std::optional<HttpErrorKind> failure, const std::string& reason, std::string body,
                       std::uint64_t totalBytes);

    void noteProgress();
    void scheduleTimeOutCheck(double delaySeconds);
    void checkTimeOut();
    void reportProgress();
    void startLengthProbe();
    void lengthProbeEnded(const HttpRequest& probe);
    void abortWith(HttpErrorKind kind, const std::string& reason, bool silently);
    void end(bool failed, bool silently);
    void reportFinalProgress();
    void tellDelegate(bool failed);
    HttpError errorOfKind(HttpErrorKind kind, const std::string& reason) const;

    std::string url_;
    HttpMethod method_ = HttpMethod::Get;
    double timeOutSeconds_ = kDefaultTimeOutSeconds;
    std::string destinationPath_;
    std::function<void(float)> progressHandler_;
    UserInfo userInfo_;
    HttpRequestDelegate* delegate_ = nullptr;
    RequestQueue* queue_ = nullptr;
    State state_ = State::Ready;
    bool cancelled_ = false;
    bool wantsAccurateProgress_ = false;

    int statusCode_ = 0;
    std::multimap<std::string, std::string> headers_; // names in lower case
    std::string body_;
    std::optional<std::uint64_t> contentLength_;
    std::uint64_t bytesRead_ = 0;
    std::optional<HttpError> error_;
    std::shared_ptr<Transfer> transfer_;
    // The side file the running transfer was told to write into, held for it alone until the end.
    std::string sidePath_;
    std::shared_ptr<const std::string> sidePathClaim_;

    std::shared_ptr<base::Timer> timeOutTimer_;
    double lastProgressAt_ = 0;
    float lastReportedProgress_ = -1;
    // The HEAD request that learns the length an answer did not name (accurate progress).
    std::shared_ptr<HttpRequest> lengthProbe_;
    bool lengthProbed_ = false;
    // Told before anyone else when the request ends (a length probe's owner).
    std::function<void(const HttpRequest&)> endObserver_;
};

} // namespace net
