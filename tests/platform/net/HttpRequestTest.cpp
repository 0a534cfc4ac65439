/*
 * Runs single HTTP requests against a loopback server and checks how they end: decoded text,
 * headers, download files, error kinds, cancellation, time-outs and progress. A test usually
 * builds a request through the fixture, which attaches the recording delegate, starts it, settles
 * the main run loop, then reads the delegate's lists and the request itself. The server's fault
 * routes supply dropped, stalled and paced transfers, while local helpers supply a refused port
 * and a failing disk. Tests that act in the middle of a transfer step the run loop until bytes
 * have arrived. Loops over cases share one fixture, so each round clears the delegate before it
 * starts a request.
 */
#include "platform/net/RequestQueue.h"

#include "tests/platform/net/NetTestFixture.h"

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace nettest {

namespace {

using net::HttpErrorKind;
using net::HttpRequest;

// Escapes each byte, letters included, so that separators such as ';' and '=' and bytes that are
// not UTF-8 reach the server unchanged: "caf\xE9" becomes "%63%61%66%E9". The loop variable must
// be unsigned, because a negative char would be widened to FFFFFFE9 and cut short by the buffer.
std::string percentEncoded(const std::string& bytes)
{
    std::string encoded;
    for (unsigned char c : bytes) {
        // Room for the percent sign, two hex digits and the terminating null.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        encoded += escaped;
    }
    return encoded;
}

// A loopback port nothing listens on: bound, then closed again.
int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one and getsockname writes the choice back into this
    // structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order and has to be turned round before it goes into a
    // URL.
    return ntohs(address.sin_port);
}

// Writes to regular files fail past this size while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Zero means no limit, so a table of cases can build this object for each row and affect only
    // the rows that ask for it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (bytes == 0)
            return;
        active_ = true;
        // By default SIGXFSZ ends the process. Once it is ignored, the oversized write returns an
        // error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard limit keeps its old value, which is what allows
        // the destructor to raise the soft one again without privileges.
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Without the check, an inactive object would install its zeroed saved_ as the limit, and
    // writes to files would fail from then on.
    ~FileSizeLimit()
    {
        if (active_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
    }
    // A copy would restore the limit a second time, perhaps while the first object still needs it
    // lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    bool active_ = false;
    // Holds the earlier limit only when active_ is true.
    rlimit saved_{};
};

} // namespace

using HttpRequestTest = NetTestFixture;

// The expected text is UTF-8 whatever the body's charset. The last row also checks that the
// parameter name matches in any case, that quotes are removed and that a further parameter does
// not disturb the value.
TEST_F(HttpRequestTest, TextIsDecodedFromTheCharsetTheContentTypeNames)
{
    struct Case {
        const char* contentType;
        std::string body;
        std::string text;
    };
    // In ISO-8859-1 the byte E9 is the letter that UTF-8 writes as C3 A9, so the second and third
    // rows pass only if a missing or unknown charset falls back to ISO-8859-1.
    const Case cases[] = {
        {"text/plain; charset=utf-8", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"text/plain", "caf\xE9", "caf\xC3\xA9"},
        {"text/plain; charset=x-no-such-set", "caf\xE9", "caf\xC3\xA9"},
        {"text/html; Charset=\"ISO-8859-1\"; format=flowed", "na\xEFve", "na\xC3\xAFve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType);
        delegate = {};
        {
            // Not kept here: the client holds a started request until it ends.
            auto started = request("/echo?type=" + percentEncoded(c.contentType) + "&body=" + percentEncoded(c.body));
            started->startAsynchronous();
        }
        settle();
        // An ASSERT, because texts[0] below would read from an empty vector if nothing had
        // finished.
        ASSERT_EQ(delegate.finished.size(), 1u);
        EXPECT_EQ(delegate.texts[0], c.text);
    }
}

TEST_F(HttpRequestTest, HeadersAreFoundByNameInAnyCase)
{
    auto ended = request("/echo?type=text/plain&body=x");
    ended->startAsynchronous();
    settle();
    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(ended->responseStatusCode(), 200);
    EXPECT_EQ(ended->responseHeader("CONTENT-TYPE"), "text/plain");
    // An absent header is nullopt, which keeps it distinct from a header sent with an empty value.
    EXPECT_EQ(ended->responseHeader("x-not-sent"), std::nullopt);
}

TEST_F(HttpRequestTest, DownloadReplacesTheDestinationWhenComplete)
{
    std::string destination = downloadPath("package.zip");
    // The old file is there to show that an existing destination is overwritten, not merely
    // created.
    writeFile(destination, "old");
    auto download = request("/bytes/300000");
    download->setDownloadDestinationPath(destination);
    download->startAsynchronous();
    settle();

    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(contentsOf(destination), LoopbackServer::bodyOf(300000));
    EXPECT_FALSE(base::FileManager::fileExists(download->temporaryFileDownloadPath()));
    EXPECT_EQ(download->temporaryFileDownloadPath(), destination + ".download");
    // The body went to the file, so none of it is kept in memory, though the byte counts below
    // still cover it.
    EXPECT_TRUE(download->responseData().empty());
    EXPECT_EQ(download->totalBytesRead(), 300000u);
    EXPECT_EQ(download->contentLength(), 300000u);
}

// Each row breaks the transfer at a different point. Whichever it is, the old file must survive,
// the temporary file must be gone and the delegate must hear of one failure.
TEST_F(HttpRequestTest, FailedDownloadLeavesTheDestinationAsItWas)
{
    struct Case {
        const char* name;
        const char* path;
        const char* destination;
        rlim_t fileSizeLimit;
        HttpErrorKind kind;
    };
    // The dropped transfer delivers 100000 of its 200000 bytes. The disk-full row caps files at
    // 65536 bytes, so a body of 300000 fails partway through writing.
    const Case cases[] = {
        {"connection dropped mid-body", "/drop/200000", "package.zip", 0, HttpErrorKind::ConnectionFailure},
        {"folder missing", "/bytes/1000", "missing/package.zip", 0, HttpErrorKind::FileWrite},
        {"disk full", "/bytes/300000", "package.zip", 64 * 1024, HttpErrorKind::FileWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = {};
        std::string destination = downloadPath(c.destination);
        // A slash in the name means a subfolder that the test does not create. Nothing can be
        // written there beforehand, and contentsOf later gives "<missing>".
        bool folderExists = std::string(c.destination).find('/') == std::string::npos;
        if (folderExists)
            writeFile(destination, "old");
        auto download = request(c.path);
        download->setDownloadDestinationPath(destination);
        {
            // The limit covers just the transfer: the old file is written before it starts, and it
            // is lifted before the results are read.
            FileSizeLimit limit(c.fileSizeLimit);
            download->startAsynchronous();
            settle();
        }
        ASSERT_EQ(delegate.failed.size(), 1u);
        EXPECT_TRUE(delegate.finished.empty());
        ASSERT_TRUE(download->error());
        EXPECT_EQ(download->error()->kind, c.kind);
        EXPECT_EQ(contentsOf(destination), folderExists ? "old" : "<missing>");
        EXPECT_FALSE(base::FileManager::fileExists(download->temporaryFileDownloadPath()));
    }
}

// A status of 500 is still a complete answer, so it goes to requestFinished with its page readable
// and error() empty. Callers have to look at the status code themselves.
TEST_F(HttpRequestTest, ErrorStatusIsAFinishedRequest)
{
    auto page = request("/error500");
    page->startAsynchronous();
    settle();
    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(page->responseStatusCode(), 500);
    EXPECT_NE(page->responseString().find("Internal Server Error"), std::string::npos);
    EXPECT_FALSE(page->error());
}

TEST_F(HttpRequestTest, HeadRequestLearnsTheLengthWithoutTheBody)
{
    auto head = request("/bytes/5000");
    head->setRequestMethod(net::HttpMethod::Head);
    head->startAsynchronous();
    settle();
    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(head->responseStatusCode(), 200);
    // The length comes from the response header alone, since no body follows.
    EXPECT_EQ(head->contentLength(), 5000u);
    EXPECT_TRUE(head->responseData().empty());
    // Comparing the whole log shows both that HEAD was sent and that no GET came after it.
    EXPECT_EQ(server.requestLog(), std::vector<std::string>{"HEAD /bytes/5000"});
}

TEST_F(HttpRequestTest, RequestsThatCannotStartFailWithTheURLAndTheReason)
{
    struct Case {
        std::string url;
        HttpErrorKind kind;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", HttpErrorKind::ConnectionFailure},
        {"ftp://127.0.0.1/x", HttpErrorKind::InvalidURL},
        {"no url at all", HttpErrorKind::InvalidURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        delegate = {};
        auto failing = HttpRequest::requestWithURL(c.url);
        failing->setDelegate(&delegate);
        failing->startAsynchronous();
        // Even a URL that can be rejected immediately is reported through the run loop, so a
        // caller can finish its own setup after starting the request.
        EXPECT_TRUE(delegate.failed.empty()) << "reported before start returned";
        settle();
        ASSERT_EQ(delegate.failed.size(), 1u);
        const auto& error = *failing->error();
        EXPECT_EQ(error.kind, c.kind);
        // The entries are ordered pairs, first the URL and then the reason, and the description
        // below prints them in that order.
        ASSERT_EQ(error.userInfo.size(), 2u);
        EXPECT_EQ(error.userInfo[0], (std::pair<std::string, std::string>{"url", c.url}));
        EXPECT_EQ(error.userInfo[1].first, "reason");
        EXPECT_FALSE(error.userInfo[1].second.empty());
        EXPECT_EQ(error.userInfoDescription(), "{url = " + c.url + "; reason = " + error.userInfo[1].second + "}");
    }
    // Built by hand to fix the printed form, including the numeric code 1 for ConnectionFailure
    // and the bare braces for an empty userInfo.
    net::HttpError refused{HttpErrorKind::ConnectionFailure, "A connection failure occurred", {}};
    EXPECT_EQ(refused.description(), "Error Domain=net Code=1 \"A connection failure occurred\"");
    EXPECT_EQ(refused.userInfoDescription(), "{}");
}

TEST_F(HttpRequestTest, BodyInMemoryHasACap)
{
    // One byte over the cap is the smallest size that must be refused. No destination path is set,
    // so the body would have to be held in memory.
    auto huge = request("/huge/" + std::to_string(HttpRequest::kMaxBodyBytes + 1));
    huge->startAsynchronous();
    settle();
    ASSERT_EQ(delegate.failed.size(), 1u);
    EXPECT_EQ(huge->error()->kind, HttpErrorKind::TooLarge);
}

TEST_F(HttpRequestTest, CancelEndsARunningRequestAtOnce)
{
    std::string destination = downloadPath("package.zip");
    writeFile(destination, "old");
    auto stalled = request("/stall/200000");
    stalled->setDownloadDestinationPath(destination);
    stalled->startAsynchronous();
    // Waits in slices of 0.02 seconds, at most 100 of them, until bytes have arrived. Cancelling
    // earlier would not prove that a partly written file is removed.
    for (int i = 0; i < 100 && stalled->totalBytesRead() == 0; ++i)
        settle(0.02);
    ASSERT_GT(stalled->totalBytesRead(), 0u);
    EXPECT_TRUE(base::FileManager::fileExists(stalled->temporaryFileDownloadPath()));

    stalled->cancel();
    // Nothing runs the loop between cancel() and this check, so the delegate must have been called
    // from inside cancel().
    ASSERT_EQ(delegate.failed.size(), 1u) << "told at once";
    EXPECT_TRUE(stalled->isCancelled());
    EXPECT_TRUE(stalled->isFinished());
    EXPECT_EQ(stalled->error()->kind, HttpErrorKind::Cancelled);
    // A second cancel on an ended request must do nothing, which the count of one end below
    // confirms.
    stalled->cancel();
    settle();
    EXPECT_EQ(delegate.ends(), 1u);
    EXPECT_EQ(contentsOf(destination), "old");
    EXPECT_FALSE(base::FileManager::fileExists(stalled->temporaryFileDownloadPath()));
}

TEST_F(HttpRequestTest, StallTimesOutOnlyOnceTheClockPassesTheTimeOut)
{
    auto clock = useVirtualClock();
    auto stalled = request("/stall/200000");
    stalled->setDownloadDestinationPath(downloadPath("package.zip"));
    stalled->setTimeOutSeconds(10);
    stalled->startAsynchronous();

    // Virtual time stops at 9.9 seconds, just under the limit of 10. The next step of 0.2 brings
    // it to 10.1 and must trigger the failure.
    base::RunLoop::main().advance(*clock, 9.9, 0.2);
    EXPECT_TRUE(stalled->isExecuting());
    EXPECT_GT(stalled->totalBytesRead(), 0u);
    base::RunLoop::main().advance(*clock, 0.2, 0.2);
    ASSERT_EQ(delegate.failed.size(), 1u);
    EXPECT_EQ(stalled->error()->kind, HttpErrorKind::TimedOut);
    // A time-out ends the request with its own error kind and does not mark it as cancelled.
    EXPECT_FALSE(stalled->isCancelled());
    settle();
    EXPECT_FALSE(base::FileManager::fileExists(stalled->temporaryFileDownloadPath()));
}

TEST_F(HttpRequestTest, SilentTransferStopsCountingAsBusyUntilBytesComeAgain)
{
    auto stalled = request("/stall/200000");
    stalled->setDownloadDestinationPath(downloadPath("package.zip"));
    stalled->startAsynchronous();
    // A host on a virtual clock waits for busy work before each timer: never for a stalled server.
    ASSERT_TRUE(base::BackgroundActivity::waitUntilIdle(std::chrono::seconds(5)));
    settle();
    // Settling returned although the request is still running: a silent transfer does not hold it
    // up.
    EXPECT_TRUE(stalled->isExecuting());
    EXPECT_GT(stalled->totalBytesRead(), 0u);

    // Released, this server drops the connection: the end still arrives, though settling alone
    // would not have waited for it while the transfer was silent.
    server.releaseStalls();
    // At most 500 waits of 20 milliseconds, about ten seconds, so an end that is not delivered
    // fails the test instead of hanging it. waitForChange only waits; runPending delivers the
    // callbacks.
    for (int i = 0; i < 500 && !stalled->isFinished(); ++i) {
        base::BackgroundActivity::waitForChange(std::chrono::milliseconds(20));
        base::RunLoop::main().runPending();
    }
    ASSERT_EQ(delegate.failed.size(), 1u);
    EXPECT_FALSE(base::FileManager::fileExists(stalled->temporaryFileDownloadPath()));
}

TEST_F(HttpRequestTest, TrickleNeverTimesOut)
{
    constexpr int kBytes = 5;
    constexpr double kTimeOut = 1;
    auto clock = useVirtualClock();
    double started = clock->now();
    auto trickle = request("/paced/" + std::to_string(kBytes));
    trickle->setTimeOutSeconds(kTimeOut);
    trickle->startAsynchronous();
    // Each byte comes just short of the time-out after the one before: only progress restarting
    // the time-out keeps the request alive.
    for (int sent = 1; sent <= kBytes; ++sent) {
        server.releaseByte();
        // The byte must be counted before the clock moves, or virtual time could pass the limit
        // while it is still on its way. The isFinished() part leaves the wait early if the request
        // fails.
        ASSERT_TRUE(runUntil([&] { return trickle->totalBytesRead() == std::uint64_t(sent) || trickle->isFinished(); }));
        base::RunLoop::main().advance(*clock, 0.9 * kTimeOut, 0);
        // The message is evaluated only when the assertion fails, so error() holds a value when it
        // is dereferenced.
        ASSERT_FALSE(trickle->error()) << "after byte " << sent << ": " << trickle->error()->userInfoDescription();
    }
    // After the last byte the server still has to close the chunked body, and that needs no
    // further release.
    ASSERT_TRUE(runUntil([&] { return trickle->isFinished(); }));

    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(trickle->responseData(), LoopbackServer::bodyOf(kBytes));
    // Five steps of 0.9 seconds make 4.5, well past the time-out of 1.
    EXPECT_GT(clock->now() - started, 4 * kTimeOut) << "the whole transfer took longer than the time-out";
}

TEST_F(HttpRequestTest, RunLoopResetCancelsEveryRunningRequestSilently)
{
    auto alone = request("/stall/200000");
    alone->setDownloadDestinationPath(downloadPath("alone.zip"));
    alone->startAsynchronous();
    net::RequestQueue queue;
    bool queueDone = false;
    queue.setQueueDidFinish([&] { queueDone = true; });
    // With one slot, the second request stays behind the stalled one, so the reset meets a running
    // and a waiting request in the same queue.
    queue.setMaxConcurrentOperationCount(1);
    auto queued = request("/stall/200000");
    queued->setDownloadDestinationPath(downloadPath("queued.zip"));
    auto waiting = request("/bytes/10");
    queue.addOperation(queued);
    queue.addOperation(waiting);
    queue.go();
    // Both transfers must have bytes before the reset, so that there is something on disk to clean
    // up.
    ASSERT_TRUE(runUntil([&] { return alone->totalBytesRead() > 0 && queued->totalBytesRead() > 0; }));

    base::RunLoop::main().reset();
    for (const auto& cut : {alone, queued, waiting})
        EXPECT_TRUE(cut->isCancelled());
    EXPECT_EQ(queue.operationCount(), 0u);
    settle();
    // Unlike cancel(), the reset tells neither the delegate nor the queue's end handler, even
    // after the loop has run again.
    EXPECT_EQ(delegate.ends(), 0u);
    EXPECT_FALSE(queueDone);
    EXPECT_FALSE(base::FileManager::fileExists(alone->temporaryFileDownloadPath()));
    EXPECT_FALSE(base::FileManager::fileExists(queued->temporaryFileDownloadPath()));
    for (const auto& line : server.requestLog())
        EXPECT_EQ(line.find("/bytes/"), std::string::npos) << "a waiting request started: " << line;
}

TEST_F(HttpRequestTest, CancelFromAProgressReportCountsOnlyWhileTheTransferRuns)
{
    struct Case {
        const char* path;
        bool cancelled; // the answer names its length, so 1 is told while the transfer still runs
    };
    const Case cases[] = {
        {"/bytes/20000", true},
        {"/chunked/20000", false}, // no length: 1 comes only once the request has finished
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        delegate = {};
        std::string destination = downloadPath("package.zip");
        writeFile(destination, "old");
        auto download = request(c.path);
        download->setDownloadDestinationPath(destination);
        // A raw pointer, because a shared_ptr captured in a handler that the request itself holds
        // would keep the request alive for good.
        HttpRequest* raw = download.get();
        download->setDownloadProgressHandler([raw](float fraction) {
            if (fraction == 1)
                raw->cancel();
        });
        download->startAsynchronous();
        settle();

        EXPECT_EQ(delegate.ends(), 1u);
        EXPECT_EQ(download->isCancelled(), c.cancelled);
        EXPECT_EQ(delegate.failed.size(), c.cancelled ? 1u : 0u);
        // In the chunked case the cancel comes after the file has been moved into place, so the
        // new contents stay.
        EXPECT_EQ(contentsOf(destination), c.cancelled ? "old" : LoopbackServer::bodyOf(20000));
        EXPECT_FALSE(base::FileManager::fileExists(download->temporaryFileDownloadPath()));
    }
}

TEST_F(HttpRequestTest, SecondDownloadToTheSameDestinationFailsWhileTheFirstRuns)
{
    std::string destination = downloadPath("package.zip");
    auto first = request("/bytes/300000");
    first->setDownloadDestinationPath(destination);
    auto second = request("/bytes/1000");
    second->setDownloadDestinationPath(destination);
    // The order of the starts decides who owns the destination: the first claims it, and the
    // second is refused even though its body is shorter.
    first->startAsynchronous();
    second->startAsynchronous();
    settle();

    ASSERT_EQ(delegate.failed.size(), 1u);
    EXPECT_EQ(delegate.failed[0], second.get());
    ASSERT_TRUE(second->error());
    EXPECT_EQ(second->error()->kind, HttpErrorKind::FileWrite);
    // Entry 1 is the reason. The text separates this refusal from other FileWrite errors.
    EXPECT_NE(second->error()->userInfo[1].second.find("already downloading to"), std::string::npos);
    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(contentsOf(destination), LoopbackServer::bodyOf(300000));

    // Free again once the first has ended.
    auto third = request("/bytes/1000");
    third->setDownloadDestinationPath(destination);
    third->startAsynchronous();
    settle();
    // The delegate is not cleared in this test, so the two are the first and the third request.
    EXPECT_EQ(delegate.finished.size(), 2u);
    EXPECT_EQ(contentsOf(destination), LoopbackServer::bodyOf(1000));
}

} // namespace nettest
