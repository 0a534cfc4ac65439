/*
 * Runs one HTTP request as a state machine on the main thread: startTransfer resets the results,
 * claims a side file if one is needed and hands an order to a Transfer, which reports back through
 * headersArrived, bytesArrived and transferEnded. Success, failure, time-out and cancel all meet
 * in end(), which sets the final state before any callback runs. Timers, posted failures and the
 * length probe hold only weak references, so the registry's hold is what keeps a running request
 * alive. An abort that comes after the end does nothing.
 */
#include "platform/net/HttpRequest.h"

#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/net/HttpRequestDelegate.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/RequestRegistry.h"
#include "platform/net/Transfer.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace net {

namespace {

// A time-out check that finds less idle time than this short of the time-out still fires: the
// timer's date and the clock may differ in the last bits.
constexpr double kTimeOutSlackSeconds = 1e-9;

const char* descriptionOf(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::ConnectionFailure:
        return "A connection failure occurred";
    case HttpErrorKind::TimedOut:
        return "The request timed out";
    case HttpErrorKind::Cancelled:
        return "The request was cancelled";
    case HttpErrorKind::InvalidURL:
        return "Unable to start HTTP connection";
    case HttpErrorKind::FileWrite:
        return "Failed to write the downloaded file";
    case HttpErrorKind::TooLarge:
        return "The response is too large to keep in memory";
    }
    return "Unknown error";
}

// The charset parameter of a Content-Type value ("text/html; charset=\"utf-8\""), or empty.
std::string charsetOf(const std::string& contentType)
{
    std::string lower = contentType;
    // Lowering byte for byte keeps the length, so a position found in this copy also fits
    // contentType, from which the value is cut in its own case.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto at = lower.find("charset=");
    if (at == std::string::npos)
        return {};
    std::string value = contentType.substr(at + 8);
    // Without a semicolon find gives npos, and substr then keeps the whole rest.
    value = value.substr(0, value.find(';'));
    std::erase_if(value, [](char c) { return c == '"' || c == '\'' || c == ' ' || c == '\t'; });
    return value;
}

} // namespace

std::shared_ptr<HttpRequest> HttpRequest::requestWithURL(std::string url)
{
    // The constructor is private, which rules out make_shared; shared ownership is required
    // because the request hands out weak_from_this().
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest()
{
    // Not done through abortWith: end() calls shared_from_this(), which throws once the destructor
    // runs.
    if (transfer_)
        transfer_->cancel();
    if (timeOutTimer_)
        timeOutTimer_->invalidate();
}

std::string HttpRequest::temporaryFileDownloadPath() const
{
    return destinationPath_.empty() ? std::string() : destinationPath_ + ".download";
}

void HttpRequest::startAsynchronous()
{
    if (state_ != State::Ready)
        return;
    startTransfer();
}

void HttpRequest::startTransfer()
{
    state_ = State::Executing;
    cancelled_ = false;
    statusCode_ = 0;
    headers_.clear();
    body_.clear();
    contentLength_.reset();
    bytesRead_ = 0;
    error_.reset();
    lastReportedProgress_ = -1;
    lengthProbed_ = false;
    // Held before the claim: if that fails, the posted failure has only a weak reference and would
    // find nobody to tell once the caller let go.
    RequestRegistry::hold(shared_from_this());
    if (!claimSidePath())
        return;

    Transfer::Order order;
    order.url = url_;
    order.method = method_;
    order.sidePath = sidePath_;
    transfer_ = std::make_shared<Transfer>(std::move(order), weak_from_this(), sidePathClaim_);
    // Starts the time-out clock before the transfer, so a connection that never reports anything
    // still times out.
    noteProgress();
    transfer_->start();
}

// Two transfers writing into one side file would corrupt both: the second fails.
bool HttpRequest::claimSidePath()
{
    // A HEAD request never claims a file, even with a destination set; the empty sidePath_ later
    // tells transferEnded that there is nothing to move.
    std::string side = method_ == HttpMethod::Get ? temporaryFileDownloadPath() : std::string();
    if (side.empty())
        return true;
    sidePathClaim_ = RequestRegistry::claimSidePath(side);
    if (!sidePathClaim_) {
        failSoon(HttpErrorKind::FileWrite, "already downloading to " + side);
        return false;
    }
    sidePath_ = side;
    return true;
}

// Reported from the run loop, like every other failure: never before start returns.
void HttpRequest::failSoon(HttpErrorKind kind, std::string reason)
{
    std::weak_ptr<HttpRequest> weak = weak_from_this();
    // If the request is cancelled before this runs, abortWith finds it finished and the
    // cancellation stands as its error.
    base::RunLoop::main().post([weak, kind, reason = std::move(reason)] {
        if (auto self = weak.lock())
            self->abortWith(kind, reason, false);
    });
}

void HttpRequest::cancel()
{
    abortWith(HttpErrorKind::Cancelled, "cancelled", false);
}

void HttpRequest::clearDelegatesAndCancel()
{
    // The handlers go first, so that nothing in end() can call them; the silent flag covers the
    // queue as well.
    delegate_ = nullptr;
    progressHandler_ = nullptr;
    endObserver_ = nullptr;
    abortWith(HttpErrorKind::Cancelled, "cancelled", true);
}

std::optional<std::string> HttpRequest::responseHeader(const std::string& name) const
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto [first, last] = headers_.equal_range(key);
    if (first == last)
        return std::nullopt;
    // A multimap keeps equal keys in insertion order, so the entry before last is the one added
    // latest.
    return std::prev(last)->second;
}

std::string HttpRequest::responseString() const
{
    // Wraps body_ without copying it, which holds only because the decoding is over before this
    // method returns.
    QByteArray bytes = QByteArray::fromRawData(body_.data(), qsizetype(body_.size()));
    std::string charset = charsetOf(responseHeader("content-type").value_or(""));
    if (!charset.empty()) {
        QStringDecoder decoder(charset.c_str());
        if (decoder.isValid())
            return QString(decoder.decode(bytes)).toStdString();
    }
    return QString::fromLatin1(bytes).toStdString();
}

// ---- Reports of the transfer (main thread).

void HttpRequest::headersArrived(int statusCode, std::multimap<std::string, std::string> headers,
                                 std::optional<std::uint64_t> contentLength)
{
    statusCode_ = statusCode;
    headers_ = std::move(headers);
    contentLength_ = contentLength;
    noteProgress();
    // Only a GET without an announced length probes; the probe itself is a HEAD, so it cannot
    // start another.
    if (wantsAccurateProgress_ && method_ == HttpMethod::Get && !contentLength_)
        startLengthProbe();
}

void HttpRequest::bytesArrived(std::uint64_t totalBytes)
{
    bytesRead_ = totalBytes;
    noteProgress();
    reportProgress();
}

void HttpRequest::transferEnded(std::optional<HttpErrorKind> failure, const std::string& reason, std::string body,
                                std::uint64_t totalBytes)
{
    // Let go first, since the transfer has ended by itself and nothing after this should cancel
    // it.
    transfer_.reset();
    bytesRead_ = totalBytes;
    if (failure) {
        error_ = errorOfKind(*failure, reason);
        end(true, false);
        return;
    }
    body_ = std::move(body);
    if (!sidePath_.empty()) {
        std::string why;
        // The destination is touched only here, after the whole body came; if the move fails the
        // side file is removed, so no partial download is left behind.
        if (!base::FileManager::replaceItem(sidePath_, destinationPath_, &why)) {
            base::FileManager::removeItem(sidePath_);
            error_ = errorOfKind(HttpErrorKind::FileWrite, why);
            end(true, false);
            return;
        }
    }
    end(false, false);
}

// ---- Time-out: no progress for timeOutSeconds on the current clock.

void HttpRequest::noteProgress()
{
    lastProgressAt_ = base::Clock::current().now();
    // One timer for the whole transfer: when it fires it looks at the last progress and waits
    // again for the rest, so that a fast transfer does not make a timer per report.
    if (!timeOutTimer_ && timeOutSeconds_ > 0)
        scheduleTimeOutCheck(timeOutSeconds_);
}

void HttpRequest::scheduleTimeOutCheck(double delaySeconds)
{
    std::weak_ptr<HttpRequest> weak = weak_from_this();
    timeOutTimer_ = base::Timer::scheduledTimer(delaySeconds, false, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->checkTimeOut();
    });
}

void HttpRequest::checkTimeOut()
{
    // Cleared because this timer has fired; noteProgress makes a new one only while the pointer is
    // null.
    timeOutTimer_.reset();
    if (!isExecuting())
        return;
    double idle = base::Clock::current().now() - lastProgressAt_;
    if (idle + kTimeOutSlackSeconds < timeOutSeconds_) {
        // With a time-out of 10 and the last progress at second 7, the check at second 10 finds 3
        // idle seconds and waits 7 more, until second 17.
        scheduleTimeOutCheck(timeOutSeconds_ - idle);
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeOutSeconds_);
    abortWith(HttpErrorKind::TimedOut, std::string("no progress for ") + seconds + " seconds", false);
}

// ---- Progress.

void HttpRequest::reportProgress()
{
    if (!progressHandler_ || !contentLength_ || *contentLength_ == 0 || method_ != HttpMethod::Get)
        return;
    // A server may send more than it announced: never past the end.
    float fraction = float(std::min(1.0, double(bytesRead_) / double(*contentLength_)));
    // Reported fractions only grow. The start value of -1 lets a first 0 through, while repeats
    // are dropped.
    if (fraction <= lastReportedProgress_)
        return;
    lastReportedProgress_ = fraction;
    auto handler = progressHandler_; // the handler may replace itself
    handler(fraction);
}

void HttpRequest::startLengthProbe()
{
    if (lengthProbed_)
        return;
    lengthProbed_ = true;
    auto probe = requestWithURL(url_);
    probe->setRequestMethod(HttpMethod::Head);
    probe->setTimeOutSeconds(timeOutSeconds_);
    // A strong reference would make a cycle: this request owns the probe, and the probe owns its
    // observer.
    std::weak_ptr<HttpRequest> weak = weak_from_this();
    probe->endObserver_ = [weak](const HttpRequest& ended) {
        if (auto self = weak.lock())
            self->lengthProbeEnded(ended);
    };
    lengthProbe_ = probe;
    probe->startAsynchronous();
}

void HttpRequest::lengthProbeEnded(const HttpRequest& probe)
{
    // Safe to drop while the probe is still calling: its end() holds a reference to itself.
    lengthProbe_.reset();
    // An error page has a length of its own, so only a 2xx answer counts.
    bool learned = !probe.error_ && probe.statusCode_ >= 200 && probe.statusCode_ < 300 && probe.contentLength_;
    if (!isExecuting() || contentLength_ || !learned)
        return;
    contentLength_ = probe.contentLength_;
    // Bytes that came before the length was known are reported now: 30 read of 120 gives 0.25 at
    // once, without waiting for the next arrival.
    reportProgress();
}

// ---- The end.

HttpError HttpRequest::errorOfKind(HttpErrorKind kind, const std::string& reason) const
{
    HttpError error;
    error.kind = kind;
    error.localizedDescription = descriptionOf(kind);
    error.userInfo = {{"url", url_}, {"reason", reason}};
    return error;
}

void HttpRequest::abortWith(HttpErrorKind kind, const std::string& reason, bool silently)
{
    if (isFinished())
        return;
    // Taken out of the member before the cancel, so the request no longer refers to the transfer
    // by the time end() runs its callbacks.
    if (auto transfer = std::exchange(transfer_, nullptr))
        transfer->cancel();
    cancelled_ = kind == HttpErrorKind::Cancelled;
    error_ = errorOfKind(kind, reason);
    end(true, silently);
}

void HttpRequest::end(bool failed, bool silently)
{
    auto keepAlive = shared_from_this(); // the last owner may let go in a callback
    // Set before any callback, so that a cancel made from one returns early in abortWith instead
    // of ending the request twice.
    state_ = failed ? State::Failed : State::Finished;
    if (auto timer = std::exchange(timeOutTimer_, nullptr))
        timer->invalidate();
    if (auto probe = std::exchange(lengthProbe_, nullptr))
        probe->clearDelegatesAndCancel();
    RequestRegistry::release(*this);
    sidePath_.clear();
    // This request's share of the claim goes before the callbacks.
    sidePathClaim_.reset();
    if (auto observer = std::exchange(endObserver_, nullptr))
        observer(*this);
    if (!failed)
        reportFinalProgress();
    // A queued request leaves the telling to its queue, which gets both flags; returning here
    // keeps this method from telling the delegate itself.
    if (auto* queue = std::exchange(queue_, nullptr)) {
        queue->requestEnded(*this, failed, silently);
        return;
    }
    if (!silently)
        tellDelegate(failed);
}

// After the state is set: a cancel from the handler comes too late, as the destination holds the
// whole body by now.
void HttpRequest::reportFinalProgress()
{
    // With an unknown or zero length this is the only call the handler gets; if the bytes already
    // reached 1, it is not repeated.
    if (!progressHandler_ || method_ != HttpMethod::Get || lastReportedProgress_ >= 1)
        return;
    lastReportedProgress_ = 1;
    auto handler = progressHandler_; // the handler may replace itself
    handler(1);
}

void HttpRequest::tellDelegate(bool failed)
{
    auto* delegate = delegate_;
    if (!delegate)
        return;
    if (failed)
        delegate->requestFailed(*this);
    else
        delegate->requestFinished(*this);
}

} // namespace net
