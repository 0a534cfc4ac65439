#include "platform/net/Transfer.h"

#include "platform/base/RunLoop.h"
#include "platform/net/NetworkThread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace net {

namespace {

// What Qt holds of a reply that this thread has not taken yet: a slow disk then slows the socket
// instead of filling memory (unbounded, four 20 MB downloads held about 70 MB more at their peak,
// and went no faster).
constexpr qint64 kReadBufferBytes = 256 * 1024;

// Qt turns an answered HTTP status of 400 and above into an error code of these two ranges; the
// status never makes a request fail here.
bool isStatusError(QNetworkReply::NetworkError error)
{
    int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

// Qt follows these by itself, or fails the reply when it may not: their headers are not the
// answer's. It marks the reply with the redirection target only after telling of the headers, so
// the status and the Location header decide while they are told.
bool isRedirectQtFollows(const QNetworkReply& reply, int status)
{
    if (reply.attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return true;
    bool redirects = status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
    return redirects && reply.hasRawHeader("Location");
}

std::string lowerCase(const QByteArray& name)
{
    return name.toLower().toStdString();
}

std::string systemReason(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

} // namespace

Transfer::Transfer(Order order, std::weak_ptr<HttpRequest> request, std::shared_ptr<const std::string> sidePathClaim)
    : order_(std::move(order)), request_(std::move(request)), sidePathClaim_(std::move(sidePathClaim))
{
}

Transfer::~Transfer()
{
    if (sideFile_ >= 0)
        ::close(sideFile_);
}

void Transfer::start()
{
    NetworkThread::shared().perform(
        [self = shared_from_this()](QNetworkAccessManager& manager) { self->begin(manager); });
}

void Transfer::cancel()
{
    if (cancelled_.exchange(true))
        return;
    // Busy until the network thread has stopped it and removed its file, even when it had
    // fallen quiet: whoever settles after a cancellation finds the file gone.
    auto stopping = std::make_shared<base::BackgroundActivity::Token>();
    // Never starts a thread (nor Qt's application object) just to stop: with none running, the
    // transfer has ended there already, and only its file may be left.
    bool queued = NetworkThread::performIfRunning(
        [self = shared_from_this(), stopping](QNetworkAccessManager&) { self->stopOnNetworkThread(); });
    if (!queued)
        discardSideFile();
}

void Transfer::begin(QNetworkAccessManager& manager)
{
    if (cancelled_)
        return;
    QUrl url(QString::fromStdString(order_.url));
    QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ended_ = true;
        postEnd(std::pair{HttpErrorKind::InvalidURL, "not an http or https URL"});
        return;
    }
    if (!order_.sidePath.empty() && !openSideFile()) {
        ended_ = true;
        postEnd(ownFailure_);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Qt asks for compressed answers by itself and then drops their length: a download would
    // show no progress and could not tell a short body.
    if (order_.method == HttpMethod::Get && !order_.sidePath.empty())
        request.setRawHeader("Accept-Encoding", "identity");
    reply_ = order_.method == HttpMethod::Head ? manager.head(request) : manager.get(request);
    reply_->setReadBufferSize(kReadBufferBytes);
    // The connections hold this transfer until the reply is deleted.
    auto self = shared_from_this();
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [self] { self->headersReceived(); });
    QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [self] { self->readAvailable(); });
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [self] { self->finished(); });
    quietTimer_ = new QTimer(reply_);
    quietTimer_->setSingleShot(true);
    quietTimer_->setInterval(kQuietMilliseconds);
    QObject::connect(quietTimer_, &QTimer::timeout, reply_, [self] { self->fallQuiet(); });
    quietTimer_->start();
    if (reply_->isFinished()) // ended before the connections were made
        finished();
}

void Transfer::stopOnNetworkThread()
{
    if (reply_) {
        reply_->abort(); // reports finished at once, which sees the cancellation
        return;
    }
    // Ended on this side already (or never begun): its report is ignored, its file goes here.
    discardSideFile();
}

void Transfer::heardFromServer()
{
    if (!busy_)
        busy_ = std::make_unique<base::BackgroundActivity::Token>();
    if (quietTimer_)
        quietTimer_->start();
}

void Transfer::fallQuiet()
{
    busy_.reset();
}

void Transfer::headersReceived()
{
    if (!reply_ || cancelled_)
        return;
    heardFromServer();
    int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirectQtFollows(*reply_, status))
        return;
    std::multimap<std::string, std::string> headers;
    for (const auto& [name, value] : reply_->rawHeaderPairs())
        headers.emplace(lowerCase(name), value.toStdString());
    std::optional<std::uint64_t> length;
    QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
    bool valid = false;
    qulonglong bytes = announced.toULongLong(&valid);
    if (announced.isValid() && valid)
        length = bytes;
    QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    expectedLength_ = encoding.isEmpty() || encoding == "identity" ? length : std::nullopt;
    report([status, headers = std::move(headers), length](HttpRequest& request) mutable {
        request.headersArrived(status, std::move(headers), length);
    });
    if (order_.sidePath.empty() && length && *length > order_.maxBodyBytes)
        failOnNetworkThread(HttpErrorKind::TooLarge, "the answer announces " + std::to_string(*length) + " bytes");
}

void Transfer::readAvailable()
{
    if (!reply_ || ownFailure_ || cancelled_)
        return;
    bool stored = false;
    while (reply_->bytesAvailable() > 0) {
        // Whole chunks as Qt holds them: readAll() hands its buffer over without copying.
        QByteArray chunk = reply_->readAll();
        if (chunk.isEmpty())
            break;
        if (!store(chunk.constData(), std::size_t(chunk.size())))
            return;
        received_ += std::uint64_t(chunk.size());
        stored = true;
    }
    if (stored) {
        heardFromServer();
        postProgress();
    }
}

bool Transfer::store(const char* data, std::size_t size)
{
    if (sideFile_ >= 0)
        return writeToSideFile(data, size);
    if (body_.size() + size > order_.maxBodyBytes) {
        failOnNetworkThread(HttpErrorKind::TooLarge,
                            "the body grew past " + std::to_string(order_.maxBodyBytes) + " bytes");
        return false;
    }
    body_.append(data, size);
    return true;
}

bool Transfer::writeToSideFile(const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(sideFile_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            failOnNetworkThread(HttpErrorKind::FileWrite, systemReason("cannot write", order_.sidePath));
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

void Transfer::failOnNetworkThread(HttpErrorKind kind, std::string reason)
{
    if (ownFailure_ || !reply_)
        return;
    ownFailure_ = std::pair{kind, std::move(reason)};
    reply_->abort(); // reports finished at once
}

void Transfer::finished()
{
    if (ended_ || !reply_)
        return;
    readAvailable(); // what came with the end
    ended_ = true;
    // Busy again until the main thread has taken the end; the timer goes with the reply.
    heardFromServer();
    quietTimer_->stop();
    quietTimer_ = nullptr;
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    auto failure = failureOf(*reply);
    if (!failure)
        failure = shortBodyFailure();
    reply->deleteLater();
    if (!closeSideFile() && !failure)
        failure = ownFailure_;
    if (cancelled_) {
        discardSideFile();
        return;
    }
    if (failure)
        discardSideFile();
    // Whole and closed: the main thread moves it into place under the request's own hold.
    sidePathClaim_.reset();
    postEnd(std::move(failure));
}

std::optional<std::pair<HttpErrorKind, std::string>> Transfer::failureOf(QNetworkReply& reply) const
{
    if (ownFailure_)
        return ownFailure_;
    QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    bool answered = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answered && isStatusError(error))
        return std::nullopt;
    return std::pair{HttpErrorKind::ConnectionFailure, reply.errorString().toStdString()};
}

// Qt reports most connections closed before the announced end as errors, but not every one.
std::optional<std::pair<HttpErrorKind, std::string>> Transfer::shortBodyFailure() const
{
    if (order_.method != HttpMethod::Get || !expectedLength_ || received_ >= *expectedLength_)
        return std::nullopt;
    return std::pair{HttpErrorKind::ConnectionFailure, "the connection closed after " + std::to_string(received_)
                                                           + " of " + std::to_string(*expectedLength_) + " bytes"};
}

bool Transfer::openSideFile()
{
    sideFile_ = ::open(order_.sidePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sideFile_ < 0) {
        ownFailure_ = std::pair{HttpErrorKind::FileWrite, systemReason("cannot create", order_.sidePath)};
        return false;
    }
    madeSideFile_ = true;
    return true;
}

// False when the file could not be closed whole (delayed write errors show up here); the
// failure is then kept as the transfer's own.
bool Transfer::closeSideFile()
{
    if (sideFile_ < 0)
        return true;
    int result = ::close(sideFile_);
    sideFile_ = -1;
    if (result == 0 || ownFailure_)
        return true;
    ownFailure_ = std::pair{HttpErrorKind::FileWrite, systemReason("cannot close", order_.sidePath)};
    return false;
}

void Transfer::discardSideFile()
{
    closeSideFile();
    if (std::exchange(madeSideFile_, false))
        ::unlink(order_.sidePath.c_str());
    // Only now may another request of the same destination make the file anew.
    sidePathClaim_.reset();
}

void Transfer::postProgress()
{
    bytesReceived_.store(received_);
    if (progressPosted_.exchange(true))
        return;
    auto self = shared_from_this();
    report([self](HttpRequest& request) {
        self->progressPosted_ = false;
        request.bytesArrived(self->bytesReceived_.load());
    });
}

void Transfer::postEnd(std::optional<std::pair<HttpErrorKind, std::string>> failure)
{
    std::optional<HttpErrorKind> kind;
    std::string reason;
    if (failure) {
        kind = failure->first;
        reason = std::move(failure->second);
    }
    report([kind, reason = std::move(reason), body = std::move(body_), bytes = received_](HttpRequest& request) mutable {
        request.transferEnded(kind, reason, std::move(body), bytes);
    });
}

void Transfer::report(std::function<void(HttpRequest&)> deliver)
{
    base::RunLoop::main().post([self = shared_from_this(), deliver = std::move(deliver)] {
        if (self->cancelled_)
            return;
        auto request = self->request_.lock();
        if (request && request->transfer_ == self)
            deliver(*request);
    });
}

} // namespace net
