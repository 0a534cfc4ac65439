#include "platform/ui/Application.h"
#include "platform/ui/MemoryPressureMonitor.h"

#include <gtest/gtest.h>

namespace {

class MemoryPressureMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::shared().reset();
        ui::Application::shared().addMemoryWarningObserver([this] { ++warnings_; });
    }
    void TearDown() override
    {
        ui::MemoryPressureMonitor::uninstall();
        ui::Application::shared().reset();
    }
    int warnings_ = 0;
};

TEST_F(MemoryPressureMonitorTest, WarnsPastTheBudgetOnceUntilMemoryGrowsFurther)
{
    auto resident = ui::MemoryPressureMonitor::residentBytes();
    ASSERT_TRUE(resident);
    ASSERT_GT(*resident, 1024u * 1024);

    ui::MemoryPressureMonitor::install(*resident * 4);
    ui::MemoryPressureMonitor::checkNow();
    EXPECT_EQ(warnings_, 0);

    ui::MemoryPressureMonitor::install(*resident / 2);
    ui::MemoryPressureMonitor::checkNow();
    EXPECT_EQ(warnings_, 1);
    ui::MemoryPressureMonitor::checkNow();
    EXPECT_EQ(warnings_, 1) << "no second warning without more memory taken";
}

} // namespace
