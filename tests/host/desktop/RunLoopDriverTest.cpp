#include "platform/host/desktop/RunLoopDriver.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/host/headless/HeadlessSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Lets Qt's loop deliver what is queued, for at most a few seconds of real time.
bool runQtUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class RunLoopDriverTest : public ::testing::Test {
protected:
    RunLoopDriverTest() { driver_.start(); }

    host::HeadlessSession session_; // Qt's application object and a clean run loop on a virtual clock
    host::RunLoopDriver driver_;
};

TEST_F(RunLoopDriverTest, WorkPostedFromAnotherThreadRunsInQtsLoop)
{
    std::atomic<int> runs = 0;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            base::RunLoop::main().post([&] { ++runs; });
    });
    worker.join();
    EXPECT_EQ(runs, 0); // only Qt's loop runs it, on this thread
    EXPECT_TRUE(runQtUntil([&] { return runs == 3; }));
}

TEST_F(RunLoopDriverTest, ArmsOneWakeUpForTheNextTimerAndNoneWhenIdle)
{
    auto& clock = session_.clock();
    const double start = clock.now();
    int fired = 0;
    base::Timer::scheduledTimer(0.5, false, [&](base::Timer&) { ++fired; });
    base::Timer::scheduledTimer(2, false, [&](base::Timer&) { ++fired; });
    QCoreApplication::processEvents();
    auto armed = driver_.armedWakeUpMilliseconds();
    ASSERT_TRUE(armed);
    EXPECT_GT(*armed, 250);
    EXPECT_LE(*armed, 500);

    // Any wake-up fires what is due by then and arms for the next date.
    clock.advanceTo(start + 0.5);
    base::RunLoop::main().post([] {});
    EXPECT_TRUE(runQtUntil([&] { return fired == 1; }));
    armed = driver_.armedWakeUpMilliseconds();
    ASSERT_TRUE(armed);
    EXPECT_GT(*armed, 1250);
    EXPECT_LE(*armed, 1500);

    clock.advanceTo(start + 2);
    base::RunLoop::main().post([] {});
    EXPECT_TRUE(runQtUntil([&] { return fired == 2; }));
    EXPECT_FALSE(driver_.armedWakeUpMilliseconds()) << "an idle loop must not wake up";
}

TEST(RunLoopDriverLifetimeTest, WakeUpsAfterTheDriverIsGoneReachNobody)
{
    host::HeadlessSession session;
    {
        host::RunLoopDriver driver;
        driver.start();
    }
    bool ran = false;
    std::thread([&] { base::RunLoop::main().post([&] { ran = true; }); }).join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    base::RunLoop::main().runPending(); // the work itself is kept for whoever drives the loop next
    EXPECT_TRUE(ran);
}

} // namespace
