/*
 * Checks how a request queue starts, limits, cancels and reports its requests, using the loopback
 * server. Requests carry a name in their user info, and one log receives both the delegate calls
 * and the queue's callbacks, so a test can compare the exact order of events as plain lines.
 * Queues begin suspended: tests add requests, call go(), then run the main loop until the
 * transfers or the queue have ended. Stalled routes keep slots occupied so that waiting requests
 * can be observed.
 */
#include "platform/net/RequestQueue.h"

#include "tests/platform/net/NetTestFixture.h"

#include <algorithm>
#include <utility>

namespace nettest {

namespace {

using net::HttpErrorKind;
using net::HttpRequest;
using net::RequestQueue;

// Works only for requests made by named(): at() throws if the entry is missing, and any_cast
// throws if the value is not exactly a std::string.
std::string nameOf(const HttpRequest& request)
{
    return std::any_cast<std::string>(request.userInfo().at("name"));
}

// Writes down, in order, who was told what: "delegate a failed", "queue a failed", "queue done".
class CallLog : public net::HttpRequestDelegate {
public:
    void requestFinished(HttpRequest& request) override { lines.push_back("delegate " + nameOf(request) + " finished"); }
    void requestFailed(HttpRequest& request) override { lines.push_back("delegate " + nameOf(request) + " failed"); }

    // The handlers capture this, so the log must outlive their use by the queue. Setting one of
    // them again replaces it, and a test that does so has to write the queue line itself if it
    // expects one.
    void listenTo(RequestQueue& queue)
    {
        queue.setRequestDidFinish([this](HttpRequest& request) { lines.push_back("queue " + nameOf(request) + " finished"); });
        queue.setRequestDidFail([this](HttpRequest& request) { lines.push_back("queue " + nameOf(request) + " failed"); });
        queue.setQueueDidFinish([this] { lines.push_back("queue done"); });
    }

    std::vector<std::string> lines;
};

class RequestQueueTest : public NetTestFixture {
protected:
    std::shared_ptr<HttpRequest> named(const std::string& name, const std::string& path)
    {
        auto made = request(path);
        made->setUserInfo({{"name", name}});
        // Replaces the fixture's recording delegate, so these requests appear in the log and not
        // in the delegate's lists.
        made->setDelegate(&log);
        return made;
    }

    // Runs the main loop in short slices until the queue reports its end.
    void waitForQueueDone()
    {
        // At most 500 slices. If the queue does not end, this returns quietly and the caller's
        // comparison of lines fails.
        for (int i = 0; i < 500 && std::find(log.lines.begin(), log.lines.end(), "queue done") == log.lines.end(); ++i)
            settle(0.02);
    }

    std::size_t headRequestsFor(const std::string& path) const
    {
        // A single copy, so that both iterators below belong to the same vector.
        auto received = server.requestLog();
        return std::size_t(std::count(received.begin(), received.end(), "HEAD " + path));
    }

    CallLog log;
};

} // namespace

TEST_F(RequestQueueTest, RunsAtMostFourAtOnceOnceStarted)
{
    RequestQueue queue;
    log.listenTo(queue);
    std::vector<std::size_t> countsSeen;
    // Takes the place of the log's handler, so this test records counts where "queue ... finished"
    // lines would have been.
    queue.setRequestDidFinish([&](HttpRequest&) { countsSeen.push_back(queue.operationCount()); });
    // Six is more than the default limit of four, so two have to wait for a slot.
    for (int i = 0; i < 6; ++i)
        queue.addOperation(named(std::to_string(i), "/slow"));
    // Gives a request that wrongly started early the time to show up in the server's log.
    settle(0.2);
    EXPECT_TRUE(queue.isSuspended());
    EXPECT_TRUE(server.requestLog().empty()) << "nothing starts before go()";
    EXPECT_EQ(queue.operationCount(), 6u);

    queue.go();
    settle();
    // Equality checks both sides: the limit is kept, and the four slots are really used together.
    EXPECT_EQ(server.mostAtOnce(), 4);
    // A request is out of the count by the time its callbacks run.
    EXPECT_EQ(countsSeen, (std::vector<std::size_t>{5, 4, 3, 2, 1, 0}));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "queue done");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "queue done"), 1);
}

TEST_F(RequestQueueTest, RequestAddedAfterGoStartsAtOnce)
{
    RequestQueue queue;
    log.listenTo(queue);
    // Going with an empty queue must not report an end. The log below has one "queue done", and it
    // comes after the late request.
    queue.go();
    queue.addOperation(named("late", "/bytes/10"));
    settle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"delegate late finished", "queue late finished", "queue done"}));
}

TEST_F(RequestQueueTest, AFailureCancelsEveryOtherRequestAndReportsEachOnce)
{
    RequestQueue queue;
    log.listenTo(queue);
    queue.addOperation(named("dropped", "/drop/200000"));
    // With the dropped request these fill the four default slots, so the two added next are still
    // waiting when the failure arrives.
    for (const char* name : {"stalled1", "stalled2", "stalled3"})
        queue.addOperation(named(name, "/stall/200000"));
    for (const char* name : {"waiting1", "waiting2"})
        queue.addOperation(named(name, "/bytes/10"));
    queue.go();
    waitForQueueDone();

    // The request that failed is reported first, then the others in the order they were added,
    // each to its delegate before the queue's handler.
    std::vector<std::string> expected = {"delegate dropped failed", "queue dropped failed"};
    for (const char* name : {"stalled1", "stalled2", "stalled3", "waiting1", "waiting2"}) {
        expected.push_back(std::string("delegate ") + name + " failed");
        expected.push_back(std::string("queue ") + name + " failed");
    }
    expected.push_back("queue done");
    EXPECT_EQ(log.lines, expected);
    for (const auto& line : server.requestLog())
        EXPECT_EQ(line.find("/bytes/"), std::string::npos) << "a waiting request started: " << line;
}

TEST_F(RequestQueueTest, ProgressRisesToOne)
{
    struct Case {
        const char* path;
        bool accurateProgress;
        std::size_t headRequests;
        std::optional<std::uint64_t> length;
    };
    const Case cases[] = {
        {"/bytes/1000000", true, 0, 1000000},
        {"/chunked/200000", true, 1, 200000},  // the length comes from a HEAD on the side
        {"/chunked/200000", false, 0, std::nullopt},
        // The redirect names a length of its own: it is not the answer's.
        {"/redirect/200000", true, 1, 200000},
        {"/redirect/200000", false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.accurateProgress ? " accurate" : ""));
        // The server's log keeps growing over the cases, and two paths appear twice, so only the
        // difference belongs to this round.
        std::size_t headsBefore = headRequestsFor(c.path);
        RequestQueue queue;
        queue.setShowAccurateProgress(c.accurateProgress);
        auto download = named("download", c.path);
        download->setDownloadDestinationPath(downloadPath("package.zip"));
        std::vector<float> progress;
        download->setDownloadProgressHandler([&](float fraction) { progress.push_back(fraction); });
        queue.addOperation(download);
        queue.go();
        settle();

        ASSERT_TRUE(download->isFinished());
        ASSERT_FALSE(download->error());
        ASSERT_FALSE(progress.empty());
        // Equal neighbours are allowed; only a step backwards fails.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 1.0f);
        EXPECT_EQ(download->contentLength(), c.length);
        // Counts HEAD lines for exactly this path. The second hop of a followed redirect would be
        // logged under /chunked/ and does not count here.
        EXPECT_EQ(headRequestsFor(c.path) - headsBefore, c.headRequests);
        if (c.headRequests > 0) {
            EXPECT_GT(progress.size(), 1u) << "the total was known before the end";
        }
        if (!c.length) {
            // Without a length no fraction can be worked out, so the single report is the final 1.
            EXPECT_EQ(progress.size(), 1u);
        }
    }
}

TEST_F(RequestQueueTest, CancelAllReportsEachRequestAndTheEnd)
{
    RequestQueue queue;
    log.listenTo(queue);
    queue.addOperation(named("running", "/stall/200000"));
    // Set before go(), so the second request is still waiting when everything is cancelled.
    queue.setMaxConcurrentOperationCount(1);
    queue.addOperation(named("waiting", "/bytes/10"));
    queue.go();
    settle(0.1);
    queue.cancelAllOperations();
    // Compared without running the loop again, so the reports, including the queue's end, must be
    // made inside cancelAllOperations().
    EXPECT_EQ(log.lines, (std::vector<std::string>{"delegate running failed", "queue running failed",
                                                   "delegate waiting failed", "queue waiting failed", "queue done"}));
    EXPECT_EQ(queue.operationCount(), 0u);
}

// A callback that changes the queue in the middle of a cancellation must not lose or repeat a
// report. A request added there is not swept up by the cancellation: it runs to its finish, and
// the queue's end waits for it. A nested cancel still gives one end.
TEST_F(RequestQueueTest, FailureCallbackDuringCancelAllMayAddARequestOrCancelAllAgain)
{
    struct Case {
        const char* name;
        bool addsARequest; // otherwise it cancels all again
        std::vector<std::string> lines;
    };
    const std::vector<std::string> bothFailed = {"delegate running failed", "queue running failed",
                                                 "delegate waiting failed", "queue waiting failed"};
    // Both cases begin with the same four failure lines and differ only in what follows them.
    auto then = [&](std::vector<std::string> more) {
        auto lines = bothFailed;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const Case cases[] = {
        {"adds a request", true, then({"delegate late finished", "queue late finished", "queue done"})},
        {"cancels all again", false, then({"queue done"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        RequestQueue queue;
        log.listenTo(queue);
        bool reacted = false;
        queue.setRequestDidFail([&](HttpRequest& request) {
            log.lines.push_back("queue " + nameOf(request) + " failed");
            // Returns the old value, so only the first failure reacts. Otherwise the second
            // failure would add another request or cancel once more.
            if (std::exchange(reacted, true))
                return;
            if (c.addsARequest)
                queue.addOperation(named("late", "/bytes/10"));
            else
                queue.cancelAllOperations();
        });
        queue.setMaxConcurrentOperationCount(1);
        auto running = named("running", "/stall/200000");
        queue.addOperation(running);
        queue.addOperation(named("waiting", "/bytes/10"));
        queue.go();
        // Makes sure the first request is really transferring, so the cancellation meets one
        // running and one waiting request.
        ASSERT_TRUE(runUntil([&] { return running->totalBytesRead() > 0; }));
        queue.cancelAllOperations();
        waitForQueueDone();
        // Runs the loop once more after the end, so that a late or repeated line would still be
        // caught by the comparison.
        settle();
        EXPECT_EQ(log.lines, c.lines);
    }
}

TEST_F(RequestQueueTest, DestroyingTheQueueCancelsSilently)
{
    // Declared outside the block to keep the requests alive after the queue is gone, so their
    // state can be read.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    {
        RequestQueue queue;
        log.listenTo(queue);
        for (const char* name : {"a", "b"}) {
            auto download = named(name, "/stall/200000");
            download->setDownloadDestinationPath(downloadPath(name));
            requests.push_back(download);
            queue.addOperation(download);
        }
        queue.go();
        settle(0.1);
    }
    // Lets leftover callbacks run before the log is checked, since one arriving after the
    // destruction would also break the silence.
    settle();
    EXPECT_TRUE(log.lines.empty());
    for (const auto& request : requests) {
        EXPECT_TRUE(request->isCancelled());
        EXPECT_FALSE(base::FileManager::fileExists(request->temporaryFileDownloadPath()));
    }
}

} // namespace nettest
