/*
 * Drives the main run loop with a virtual clock, so timers fire when a test advances time and
 * nothing waits for real seconds. The loop and the current clock are shared by the whole process,
 * so the fixture resets the loop and installs a new clock around each test. Posted tasks run only
 * when the test's own thread drains the loop. Tests with a worker thread must therefore drain or
 * reset it, since a worker that waits for its task is blocked until then.
 */
#include "platform/base/OperationQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/base/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using base::RunLoop;
using base::Timer;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().reset();
        base::Clock::setCurrent(clock_);
    }
    void TearDown() override
    {
        // Timers still scheduled hold references to locals of the test that has just ended, so
        // they must go before anything can fire them.
        RunLoop::main().reset();
        base::Clock::setCurrent(nullptr);
    }

    void advance(double seconds) { RunLoop::main().advance(*clock_, seconds); }
    double now() const { return clock_->now(); }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>();
};

} // namespace

TEST_F(RunLoopTest, OneShotTimerFiresOnceAtItsDate)
{
    std::vector<double> firedAt;
    auto timer = Timer::scheduledTimer(1.0, false, [&](Timer&) { firedAt.push_back(now()); });

    advance(0.5);
    EXPECT_TRUE(firedAt.empty());
    advance(0.5);
    // Far beyond a second interval, so a timer that wrongly repeated would show in firedAt.
    advance(5);

    EXPECT_EQ(firedAt, std::vector<double>{1.0});
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(RunLoop::main().nextTimerDate());
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilItInvalidatesItself)
{
    std::vector<double> firedAt;
    // The timer is invalidated from inside its own block, at the third firing (1.5), and the
    // remaining 8.5 seconds must bring no more.
    auto timer = Timer::scheduledTimer(0.5, true, [&](Timer& self) {
        firedAt.push_back(now());
        if (firedAt.size() == 3)
            self.invalidate();
    });

    advance(10);

    EXPECT_EQ(firedAt, (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(RunLoop::main().nextTimerDate());
}

TEST_F(RunLoopTest, AdvanceFiresInDateOrderWithTheClockAtEachDateAndTiesInSchedulingOrder)
{
    // Three timers share the date 1.0 and are scheduled among the others, so b, c, e checks the
    // order of ties while d and a check the order of dates.
    const std::vector<std::pair<double, std::string>> scheduled = {
        {2.0, "a"}, {1.0, "b"}, {1.0, "c"}, {0.5, "d"}, {1.0, "e"}};
    std::vector<std::pair<double, std::string>> fired;
    // The returned timers are dropped at once, so they fire only because the loop keeps them
    // alive. The name is copied into the block, which runs after this loop has ended.
    for (const auto& [interval, name] : scheduled)
        Timer::scheduledTimer(interval, false, [&, name = name](Timer&) { fired.emplace_back(now(), name); });

    advance(3);

    const std::vector<std::pair<double, std::string>> expected = {
        {0.5, "d"}, {1.0, "b"}, {1.0, "c"}, {1.0, "e"}, {2.0, "a"}};
    EXPECT_EQ(fired, expected);
    // The clock ends at the date asked for, not at the last firing (2.0).
    EXPECT_EQ(now(), 3.0);
}

TEST_F(RunLoopTest, RepeatingTimerThatFellBehindFiresOnceAndSkipsWhatItMissed)
{
    int firings = 0;
    Timer::scheduledTimer(1.0, true, [&](Timer&) { ++firings; });

    // Only the clock moves, so the dates 1, 2 and 3 pass without a firing. The single late firing
    // stands for all three, and the next date stays on the original grid: 4.0, not 3.5 + 1.
    clock_->advance(3.5); // the loop was busy elsewhere meanwhile
    RunLoop::main().runPending();

    EXPECT_EQ(firings, 1);
    EXPECT_EQ(RunLoop::main().nextTimerDate(), 4.0);
}

TEST_F(RunLoopTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInOrder)
{
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            RunLoop::main().post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    poster.join();
    // The poster has finished, yet nothing has run: post only queues. The two vectors need no
    // lock, since the tasks touch them on the main thread.
    EXPECT_TRUE(order.empty());

    RunLoop::main().runPending();

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, mainThread));
}

TEST_F(RunLoopTest, PerformOnMainWithWaitRunsAtOnceOnMainAndBlocksAnotherThreadUntilDone)
{
    bool ranInline = false;
    // On the main thread a waiting call has to run its block in place; queueing it and then
    // waiting would block the very thread that runs the queue.
    RunLoop::main().performOnMain([&] { ranInline = true; }, true);
    EXPECT_TRUE(ranInline);

    std::atomic<bool> ran = false, returned = false, ranBeforeReturning = false;
    std::thread::id ranOn;
    std::thread worker([&] {
        RunLoop::main().performOnMain(
            [&] {
                ranOn = std::this_thread::get_id();
                ran = true;
            },
            true);
        ranBeforeReturning = ran.load();
        returned = true;
    });
    // Keeps draining the loop, because the worker stays blocked until its block has run here.
    while (!returned)
        RunLoop::main().runPending();
    worker.join();

    EXPECT_TRUE(ranBeforeReturning);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, AWaitingThreadIsReleasedWhenAResetDropsItsTask)
{
    std::atomic<bool> ran = false;
    std::thread worker([&] { RunLoop::main().performOnMain([&] { ran = true; }, true); });
    // Waits until the worker's task is queued, so that the reset has something to drop; this loop
    // runs no tasks.
    while (!RunLoop::main().hasPendingTasks())
        std::this_thread::yield();

    RunLoop::main().reset();
    worker.join(); // would wait for ever if the dropped task kept the worker waiting

    EXPECT_FALSE(ran);
}

// The operation needs the main thread three times before it is done, as work reporting its
// progress does: only a loop that settles between firings lets it finish before the next timer.
TEST_F(RunLoopTest, AdvanceLetsQueuedWorkFinishBeforeEachFiringEvenAtTheSameDate)
{
    base::OperationQueue queue;
    int progress = 0;
    auto startWork = [&](Timer&) {
        queue.addOperation([&] {
            for (int step = 0; step < 3; ++step)
                RunLoop::main().performOnMain([&] { ++progress; }, true);
        });
    };
    std::vector<int> seen;
    auto look = [&](Timer&) { seen.push_back(progress); };
    // Two rounds of work add 3 each. The first look shares the date 1 with the first round but is
    // scheduled after it, so it must see 3; the look at 3 sees 6.
    Timer::scheduledTimer(1, false, startWork);
    Timer::scheduledTimer(1, false, look);
    Timer::scheduledTimer(2, false, startWork);
    Timer::scheduledTimer(3, false, look);

    advance(4);

    EXPECT_EQ(seen, (std::vector<int>{3, 6}));
}
