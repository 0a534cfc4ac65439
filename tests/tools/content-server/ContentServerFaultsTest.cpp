/*
 * Sets a fault or a served size for a path of a running content server and checks the answer that
 * arrives. Faults are set by key before the request goes out, and stay in force until they are
 * cleared. Raw connections are used where the announced length and the body disagree or the answer
 * halts midway, since an HTTP client would report only an error there. Complete answers are
 * fetched with the fixture's httplib client. A stalled answer holds a server thread until
 * releaseStalls() or stop() ends it.
 */
#include "ContentServerFixture.h"
#include "RawHttpConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace {

using contentserver::Fault;
using testsupport::ContentServerFixture;
using testsupport::RawHttpConnection;

// Upper bounds for what should take milliseconds; only a hang reaches them.
constexpr double kPatience = 10;
// How long nothing must arrive for a stalled answer to count as held.
constexpr double kQuietSeconds = 0.3;

class ContentServerFaultsTest : public ContentServerFixture {
protected:
    void SetUp() override
    {
        // The package is written with the server already running. Should the server not start, the
        // ASSERT leaves only the base SetUp, the file is still written, and the test body is
        // skipped.
        ContentServerFixture::SetUp();
        writeFile("pindrel/resources/iphone/a.zip", package_);
    }

    // Sends the request and returns without reading, so the caller decides how much of the answer
    // to wait for and for how long.
    std::unique_ptr<RawHttpConnection> request(const std::string& path, const std::string& method = "GET")
    {
        auto connection = std::make_unique<RawHttpConnection>(port());
        EXPECT_TRUE(connection->sendRequest(method, path));
        return connection;
    }

    // The length is odd, so the two halves differ: 300'001 / 2 gives 150'000 bytes, and 150'001
    // remain.
    const std::string package_ = patternOfLength(300'001);
    // The key has no leading slash while the request has two; the server must take both for the
    // same file.
    const std::string packageKey_ = "pindrel/resources/iphone/a.zip";
    const std::string packageRequest_ = "//pindrel/resources/iphone/a.zip";
};

TEST_F(ContentServerFaultsTest, DropAnnouncesTheWholeLengthAndClosesAfterHalf)
{
    server().setFault(packageKey_, Fault::DropMidBody);
    auto connection = request(packageRequest_);
    ASSERT_TRUE(connection->readUntilClosed(kPatience));
    EXPECT_EQ(connection->status(), 200);
    EXPECT_EQ(connection->contentLength(), package_.size());
    // Compared within EXPECT_TRUE, so that a mismatch does not print two bodies of this size.
    EXPECT_TRUE(connection->body() == package_.substr(0, package_.size() / 2));
}

TEST_F(ContentServerFaultsTest, WrongLengthAnnouncesTwiceTheBodyAndClosesAfterIt)
{
    server().setFault(packageKey_, Fault::WrongLength);
    auto connection = request(packageRequest_);
    ASSERT_TRUE(connection->readUntilClosed(kPatience));
    // 600'002 bytes are announced and 300'001 sent, so only the close tells the reader that the
    // body is over.
    EXPECT_EQ(connection->contentLength(), 2 * package_.size());
    EXPECT_TRUE(connection->body() == package_);

    // HEAD must announce the same doubled length as GET, though no body follows.
    auto head = request(packageRequest_, "HEAD");
    ASSERT_TRUE(head->readUntilClosed(kPatience));
    EXPECT_EQ(head->contentLength(), 2 * package_.size());
    EXPECT_TRUE(head->body().empty());
}

TEST_F(ContentServerFaultsTest, ErrorPageAnswersAnyPathWithStatus500AndHtml)
{
    // The last key names no file: the fault answers before the file matters.
    const char* keys[] = {"pindrel/resources/get_res_lists.php", "pindrel/resources/iphone/a.zip",
                          "pindrel/resources/iphone/missing.zip"};
    for (const char* key : keys) {
        server().setFault(key, Fault::ErrorPage500);
        auto answer = client().Get("//" + std::string(key));
        ASSERT_TRUE(answer) << key;
        EXPECT_EQ(answer->status, 500) << key;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=utf-8") << key;
        EXPECT_NE(answer->body.find("<html>"), std::string::npos) << key;
    }
    server().clearFaults();
    auto answer = client().Get(packageRequest_);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

TEST_F(ContentServerFaultsTest, StallHoldsAfterHalfUntilReleased)
{
    server().setFault(packageKey_, Fault::Stall);
    auto connection = request(packageRequest_);
    ASSERT_TRUE(connection->readBody(package_.size() / 2, kPatience));
    EXPECT_EQ(connection->contentLength(), package_.size());
    // Asks for byte 150'001, one past the half, and expects the wait to run out.
    EXPECT_FALSE(connection->readBody(package_.size() / 2 + 1, kQuietSeconds)) << "the stalled answer went on";

    server().releaseStalls();
    ASSERT_TRUE(connection->readUntilClosed(kPatience));
    EXPECT_TRUE(connection->body() == package_);

    // A release lets go of the answers stalled so far; the path still stalls.
    auto later = request(packageRequest_);
    ASSERT_TRUE(later->readBody(package_.size() / 2, kPatience));
    EXPECT_FALSE(later->readBody(package_.size() / 2 + 1, kQuietSeconds));
}

TEST_F(ContentServerFaultsTest, ServedSizeCutsOrPadsTheBody)
{
    // The keys are written with no, a doubled and a leading slash, and all must match their
    // request. The cases cut the body, pad it with 300'101 - 300'001 = 100 zero bytes, and make up
    // a body for a file that does not exist.
    const struct {
        const char* key;
        const char* request;
        std::uint64_t bytes;
        std::string expected;
    } cases[] = {
        {"pindrel/resources/iphone/a.zip", "/pindrel/resources/iphone/a.zip", 1000, package_.substr(0, 1000)},
        {"pindrel//resources/iphone/a.zip", "//pindrel/resources/iphone/a.zip", 300'101, package_ + std::string(100, '\0')},
        {"/pindrel/resources/iphone/none.zip", "/pindrel/resources/iphone/none.zip", 70'000, std::string(70'000, '\0')},
    };
    for (const auto& c : cases) {
        server().setServedSize(c.key, c.bytes);
        auto answer = client().Get(c.request);
        ASSERT_TRUE(answer) << c.key;
        EXPECT_EQ(answer->get_header_value("Content-Length"), std::to_string(c.bytes)) << c.key;
        EXPECT_TRUE(answer->body == c.expected) << c.key;
    }
}

TEST_F(ContentServerFaultsTest, EightDownloadsAndAListAreServedAtOnce)
{
    server().setFault(packageKey_, Fault::Stall);
    // All eight requests are sent before any answer is read, so the downloads overlap.
    std::vector<std::unique_ptr<RawHttpConnection>> downloads;
    for (int i = 0; i < 8; ++i)
        downloads.push_back(request(packageRequest_));
    // Each holds a thread of the server while it is stalled; all of them get their first half.
    for (auto& download : downloads)
        ASSERT_TRUE(download->readBody(package_.size() / 2, kPatience));
    // Asked for while all eight are still held; a server out of threads would not answer.
    auto list = client().Get("//pindrel/resources/get_res_lists.php");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);

    server().releaseStalls();
    for (auto& download : downloads) {
        ASSERT_TRUE(download->readUntilClosed(kPatience));
        EXPECT_TRUE(download->body() == package_);
    }
}

TEST_F(ContentServerFaultsTest, StopEndsStalledAndIdleConnectionsAndReturns)
{
    server().setFault(packageKey_, Fault::Stall);
    auto stalled = request(packageRequest_);
    ASSERT_TRUE(stalled->readBody(package_.size() / 2, kPatience));
    RawHttpConnection idle(port());
    ASSERT_TRUE(idle.sendRequest("GET", "//pindrel/resources/get_res_lists.php", /*closeAfter*/ false));
    ASSERT_TRUE(idle.readBody(3, kPatience)); // "[]\n"

    // httplib alone would keep the idle connection, and stop() waiting, for its keep-alive time-out (5 s).
    auto stopped = std::async(std::launch::async, [this] { server().stop(); });
    // Two seconds lie well below the keep-alive time-out, so a stop() that waited for it would
    // fail here.
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    ASSERT_TRUE(stalled->readUntilClosed(kPatience));
    // Stopping cuts the stalled answer off at its 150'000 bytes and does not send the rest.
    EXPECT_EQ(stalled->body().size(), package_.size() / 2);
    EXPECT_TRUE(idle.readUntilClosed(kPatience));
}

} // namespace
