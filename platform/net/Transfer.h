#pragma once

// Internal to platform/net: application code never includes it.

#include "platform/base/BackgroundActivity.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace net {

// One transfer's own state on the network thread: the reply, the side file or the body in
// memory, the byte count. Made and started on the main thread; everything it learns reaches
// the request as tasks posted to the main run loop, and only while the request still listens to
// it. It counts as background activity while it is alive and data keeps coming: one that has heard
// nothing for kQuietMilliseconds of real time stops counting until bytes come again, so that a
// host on a virtual clock does not wait for a server that stalls.
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    struct Order {
        std::string url;
        HttpMethod method = HttpMethod::Get;
        std::string sidePath; // empty: the body stays in memory
        std::uint64_t maxBodyBytes = HttpRequest::kMaxBodyBytes;
    };

    // sidePathClaim: the request's hold on the side file, kept until this side is done with the file.
    Transfer(Order order, std::weak_ptr<HttpRequest> request, std::shared_ptr<const std::string> sidePathClaim = nullptr);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Main thread.
    void start();
    // Nothing more reaches the request; the network thread stops the transfer and removes the
    // side file, or this call removes it when the thread has stopped. Safe from any thread.
    void cancel();

private:
    // Network thread.
    void begin(QNetworkAccessManager& manager);
    void stopOnNetworkThread();
    void headersReceived();
    void readAvailable();
    void finished();
    bool store(const char* data, std::size_t size);
    bool writeToSideFile(const char* data, std::size_t size);
    void failOnNetworkThread(HttpErrorKind kind, std::string reason);
    bool openSideFile();
    bool closeSideFile();
    void discardSideFile();
    std::optional<std::pair<HttpErrorKind, std::string>> failureOf(QNetworkReply& reply) const;
    std::optional<std::pair<HttpErrorKind, std::string>> shortBodyFailure() const;
    void postProgress();
    void postEnd(std::optional<std::pair<HttpErrorKind, std::string>> failure);
    void report(std::function<void(HttpRequest&)> deliver);

    const Order order_;
    const std::weak_ptr<HttpRequest> request_;
    std::shared_ptr<const std::string> sidePathClaim_;
    void heardFromServer();
    void fallQuiet();

    // Long enough that a busy machine starving a live transfer does not pass for a stall.
    static constexpr int kQuietMilliseconds = 2000;
    std::unique_ptr<base::BackgroundActivity::Token> busy_ = std::make_unique<base::BackgroundActivity::Token>();
    QTimer* quietTimer_ = nullptr; // a child of the reply
    std::atomic<bool> cancelled_{false};
    // The count the main thread reads when a progress report runs; one report at a time is
    // posted, so a fast transfer does not flood the main run loop.
    std::atomic<std::uint64_t> bytesReceived_{0};
    std::atomic<bool> progressPosted_{false};

    // Network thread only.
    QNetworkReply* reply_ = nullptr;
    int sideFile_ = -1;
    bool madeSideFile_ = false;
    bool ended_ = false;
    std::uint64_t received_ = 0;
    // The length announced for the bytes as they arrive (none when Qt decompresses them).
    std::optional<std::uint64_t> expectedLength_;
    std::string body_;
    // Why the transfer stopped itself (a write failed, the body grew too large): Qt reports
    // each such abort as a cancellation.
    std::optional<std::pair<HttpErrorKind, std::string>> ownFailure_;
};

} // namespace net
