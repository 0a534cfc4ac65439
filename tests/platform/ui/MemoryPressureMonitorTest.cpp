/*
 * Feeds the monitor a made-up memory size and a virtual clock, then counts the warnings that reach
 * the application. A test sets resident_, and passAfter moves the clock before it runs the loop,
 * which is when the monitor looks. The monitor, application, loop and clock are shared by the
 * whole process, so SetUp and TearDown both put them back.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryPressureMonitor.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

class MemoryPressureMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base::RunLoop::main().reset();
        ui::Application::shared().reset();
        base::Clock::setCurrent(clock_);
        ui::Application::shared().addMemoryWarningObserver([this] { ++warnings_; });
        // The source reads resident_ through this, so TearDown has to remove it before the fixture
        // is destroyed.
        ui::MemoryPressureMonitor::setResidentSource([this] { return std::optional<std::size_t>(resident_); });
        ui::MemoryPressureMonitor::install(100 * kMegabyte);
    }
    void TearDown() override
    {
        ui::MemoryPressureMonitor::uninstall();
        ui::MemoryPressureMonitor::setResidentSource({});
        ui::Application::shared().reset();
        base::RunLoop::main().reset();
        base::Clock::setCurrent(nullptr);
    }
    // A run-loop pass that did some work, a while after the last one.
    void passAfter(double seconds)
    {
        clock_->advance(seconds);
        base::RunLoop::main().runPending();
    }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(1000);
    std::size_t resident_ = 50 * kMegabyte;
    int warnings_ = 0;
};

TEST_F(MemoryPressureMonitorTest, WarnsPastTheBudgetThenWaitsForMoreOrForMemoryToFall)
{
    passAfter(1);
    EXPECT_EQ(warnings_, 0);
    resident_ = 101 * kMegabyte;
    passAfter(1);
    EXPECT_EQ(warnings_, 1);
    // Still above the budget: no storm while nothing more is taken.
    passAfter(5);
    passAfter(5);
    EXPECT_EQ(warnings_, 1);
    // 26 megabytes more than at the last warning is enough for another one, without falling below
    // the budget first.
    resident_ = 127 * kMegabyte;
    passAfter(5);
    EXPECT_EQ(warnings_, 2);
    // Hovering just under the budget does not rearm; falling well below does.
    resident_ = 95 * kMegabyte;
    passAfter(5);
    resident_ = 101 * kMegabyte;
    passAfter(5);
    EXPECT_EQ(warnings_, 2);
    resident_ = 60 * kMegabyte;
    passAfter(5);
    resident_ = 101 * kMegabyte;
    passAfter(5);
    EXPECT_EQ(warnings_, 3);
}

TEST_F(MemoryPressureMonitorTest, LooksAtMostTwiceASecondAndLeavesQuietAfterAWarning)
{
    resident_ = 150 * kMegabyte;
    passAfter(0.1);
    EXPECT_EQ(warnings_, 1);
    resident_ = 500 * kMegabyte;
    passAfter(0.1); // within the check interval
    passAfter(1);   // checked, but within the quiet interval
    EXPECT_EQ(warnings_, 1);
    // The warning came at 0.1 seconds. The passes since then fall 0.1, 1.1 and 2.6 seconds after
    // it, and the last is past both intervals.
    passAfter(1.5);
    EXPECT_EQ(warnings_, 2);
}

TEST_F(MemoryPressureMonitorTest, ReadsTheProcessesOwnMemoryWithoutASource)
{
    ui::MemoryPressureMonitor::setResidentSource({});
    auto resident = ui::MemoryPressureMonitor::residentBytes();
    ASSERT_TRUE(resident);
    // A loose lower bound, as the real size differs from run to run.
    EXPECT_GT(*resident, kMegabyte);
}

} // namespace
