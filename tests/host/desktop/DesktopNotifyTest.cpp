// `--notify TEXT` between processes: the demo application running on the desktop host (offscreen)
// takes the text over its local socket; with no instance over the data folder, sending fails.

#include "tests/support/AppFixture.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kProcessTimeoutMs = 30000;

// A copy of the tests' own environment, so the child finds its libraries as they do, with a
// platform that needs no display.
QProcessEnvironment offscreen()
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// Status -1 stands for a run that did not finish normally, apart from the exit codes 0 and 1 the
// tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome notify(const std::string& dataDir, const std::string& text)
{
    QProcess sender;
    sender.setProcessEnvironment(offscreen());
    // The arguments go as a list, with no shell between, so quotes and "&" in the text need no
    // escaping.
    sender.start(PINDREL_DEMO_PATH, {"--data-dir", QString::fromStdString(dataDir), "--notify", QString::fromStdString(text)});
    if (!sender.waitForFinished(kProcessTimeoutMs) || sender.exitStatus() != QProcess::NormalExit)
        return {};
    return {sender.exitCode(), sender.readAllStandardOutput().toStdString(), sender.readAllStandardError().toStdString()};
}

class DesktopNotifyTest : public ::testing::Test {
protected:
    // Asks first and kills only after the timeout. A test that started no instance has nothing to
    // stop.
    void TearDown() override
    {
        if (instance_.state() == QProcess::NotRunning)
            return;
        instance_.terminate();
        if (!instance_.waitForFinished(kProcessTimeoutMs)) {
            instance_.kill();
            instance_.waitForFinished();
        }
    }

    void startInstance()
    {
        instance_.setProcessEnvironment(offscreen());
        // Both streams are read as one, so a line is found on either and seen_ shows errors too.
        instance_.setProcessChannelMode(QProcess::MergedChannels);
        instance_.start(PINDREL_DEMO_PATH, {"--data-dir", QString::fromStdString(data_.path())});
        // A sender started before this line appears could find nobody listening.
        ASSERT_TRUE(waitForLine("launched"));
    }

    // The instance's output up to the line (true), or until it ends or the deadline passes (false).
    bool waitForLine(const std::string& line)
    {
        QDeadlineTimer deadline(kProcessTimeoutMs);
        while (!deadline.hasExpired()) {
            // Lines already received are searched before the state is checked, so the last output
            // of an instance that has ended still counts. Lines after a match stay in the
            // process's buffer for the next call.
            while (instance_.canReadLine()) {
                std::string read = QString::fromUtf8(instance_.readLine()).trimmed().toStdString();
                seen_ += read + "\n";
                if (read == line)
                    return true;
            }
            if (instance_.state() == QProcess::NotRunning)
                return false;
            instance_.waitForReadyRead(100);
        }
        return false;
    }

    testsupport::TemporaryFolder data_;
    QProcess instance_;
    std::string seen_;
};

TEST_F(DesktopNotifyTest, ReachesTheInstanceOverTheSameDataFolder)
{
    startInstance();
    auto sent = notify(data_.path(), "Fresh & new + \"more\"");
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.out.find("notification delivered"), std::string::npos) << sent.out;
    EXPECT_TRUE(waitForLine("notification: Fresh & new + \"more\" (active)")) << seen_;

    // The first instance is still running here: a sender over another folder must not reach it.
    testsupport::TemporaryFolder other;
    auto missed = notify(other.path(), "nobody");
    EXPECT_EQ(missed.status, 1);
    EXPECT_NE(missed.err.find("no running instance over the data folder"), std::string::npos) << missed.err;
}

TEST_F(DesktopNotifyTest, FailsClearlyWhenNoInstanceRuns)
{
    auto missed = notify(data_.path(), "nobody");
    EXPECT_EQ(missed.status, 1);
    EXPECT_NE(missed.err.find("no running instance"), std::string::npos) << missed.err;
    // The sender claims no delivery: its output stays empty and the reason goes to the error
    // stream.
    EXPECT_EQ(missed.out, "");
}

} // namespace
