// The local socket `--notify` talks to, spoken to byte by byte: one message a connection, a
// length it will not take, and a socket only its own user may open.

#include "platform/base/OffscreenApplication.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/desktop/DesktopNotificationServer.h"
#include "tests/support/AppFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using host::DesktopNotificationServer;

// Puts the length in front as four bytes, highest first: 258 becomes 00 00 01 02. It is given
// apart from the text so that a test can announce more than it sends.
std::string framed(const std::string& text, std::uint32_t length)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = char((length >> (8 * (3 - i))) & 0xff);
    return bytes + text;
}

std::string framed(const std::string& text)
{
    return framed(text, std::uint32_t(text.size()));
}

class DesktopNotificationServerTest : public ::testing::Test {
protected:
    // The folder is set before listening and stays until TearDown, so socketPath asks for the
    // channel name under the same folder as listen did. A failed listen ends the test here with
    // its error.
    void SetUp() override
    {
        base::OffscreenApplication::ensure();
        base::StandardPaths::setDocumentsDirectory(data_.path());
        std::string error;
        ASSERT_TRUE(server_.listen(&error)) << error;
    }

    void TearDown() override { base::StandardPaths::setDocumentsDirectory({}); }

    static std::string socketPath()
    {
        return QDir::tempPath().toStdString() + "/" + DesktopNotificationServer::channelName();
    }

    // Sends the bytes on a connection of its own and reads what comes back until the server
    // closes it (the instance's event loop running meanwhile).
    std::string converse(const std::string& bytes)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        // Connecting succeeds before the server has accepted, since the kernel queues the
        // connection; no event has to run yet.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return "no connection";
        }
        // The server shares this thread and reads only once events run below, so the whole message
        // has to fit in the socket's buffer; otherwise this blocking write would wait for ever.
        if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            ::close(fd);
            return "not written";
        }
        std::string answer;
        QDeadlineTimer deadline(10000);
        // Turns alternate between the server's events and a short poll of the client's end.
        // Reading 0 bytes means the server closed, the normal way out; after ten seconds whatever
        // has come is returned.
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, 10) <= 0)
                continue;
            char buffer[256];
            ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count <= 0)
                break;
            answer.append(buffer, std::size_t(count));
        }
        ::close(fd);
        // What the server does after the connection went, it does now.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return answer;
    }

    testsupport::TemporaryFolder data_;
    std::vector<std::string> received_;
    // Declared last and so destroyed first: its handler writes to received_.
    DesktopNotificationServer server_{[this](const std::string& text) { received_.push_back(text); }};
};

// Of two messages in one write only the first is taken and answered. A length one over the limit
// is refused without an answer, though only one byte of text follows it; exactly the limit is
// taken.
TEST_F(DesktopNotificationServerTest, TakesOneMessageAConnectionAndNoneLongerThanItsLimit)
{
    EXPECT_EQ(converse(framed("first") + framed("second")), DesktopNotificationServer::kAnswer);
    EXPECT_EQ(received_, std::vector<std::string>{"first"});

    EXPECT_EQ(converse(framed("x", DesktopNotificationServer::kLargestText + 1)), "");
    EXPECT_EQ(converse(framed(std::string(DesktopNotificationServer::kLargestText, 'a'))),
              DesktopNotificationServer::kAnswer);
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[1].size(), DesktopNotificationServer::kLargestText);
}

TEST_F(DesktopNotificationServerTest, OnlyItsOwnUserMayConnect)
{
    struct stat status{};
    ASSERT_EQ(::stat(socketPath().c_str(), &status), 0) << socketPath();
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // Under Linux, connecting to a Unix socket needs write permission on its file, so clearing the
    // group and other bits keeps other ordinary users out.
    EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u);
    EXPECT_EQ(status.st_uid, ::getuid());
}

} // namespace
