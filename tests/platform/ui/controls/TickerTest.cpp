/*
 * Runs a ticker on a virtual clock, so time passes only when a test advances the main run loop,
 * and checks when it ticks and whether it leaves a timer behind. The run loop and the current
 * clock are shared by the whole process, so they are reset before and after each test.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/controls/Ticker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base::RunLoop::main().reset();
        base::Clock::setCurrent(clock_);
    }
    void TearDown() override
    {
        base::RunLoop::main().reset();
        base::Clock::setCurrent(nullptr);
    }

    void wait(double seconds) { base::RunLoop::main().advance(*clock_, seconds); }
    static bool hasTimers() { return base::RunLoop::main().nextTimerDate().has_value(); }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(100);
};

TEST_F(TickerTest, TicksOnlyWhileRunningAndRestartingPutsTheNextTickAWholeIntervalAway)
{
    int ticks = 0;
    ui::Ticker ticker(0.5, [&] { ++ticks; });
    EXPECT_FALSE(hasTimers());
    ticker.setRunning(true);
    // Ticks fall at 0.5 and 1.0.
    wait(1.2);
    EXPECT_EQ(ticks, 2);
    ticker.restart(); // at 1.2: next ticks at 1.7 and 2.2
    // This reaches 1.6, past 1.5, where a third tick would have come without the restart.
    wait(0.4);
    EXPECT_EQ(ticks, 2);
    wait(0.1);
    EXPECT_EQ(ticks, 3);
    ticker.setRunning(false);
    EXPECT_FALSE(hasTimers());
    wait(2);
    EXPECT_EQ(ticks, 3);
    ticker.restart();
    EXPECT_FALSE(hasTimers()) << "restarting a stopped ticker starts nothing";
}

TEST_F(TickerTest, ATickMayStopItAndDestructionLeavesNoTimer)
{
    int ticks = 0;
    // Optional so that the callback can name the ticker before it is built and the test can
    // destroy it early.
    std::optional<ui::Ticker> ticker;
    ticker.emplace(0.25, [&] {
        // Stops the ticker from within its own second tick, at 0.5; left running, it would tick
        // eight times in the two seconds.
        if (++ticks == 2)
            ticker->setRunning(false);
    });
    ticker->setRunning(true);
    wait(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(ticker->isRunning());

    ticker->setRunning(true);
    // Destroyed while running, so the destructor has to remove the pending timer.
    ticker.reset();
    EXPECT_FALSE(hasTimers());
    wait(1);
    EXPECT_EQ(ticks, 2);
}

} // namespace
