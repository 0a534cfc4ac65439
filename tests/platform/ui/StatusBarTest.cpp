#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/ScreenFixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

using namespace std::chrono;

// 15:05:50 UTC on a Tuesday: 50 seconds into a minute in every zone (a zone may be half an hour off).
constexpr auto kMoment = sys_days{year{2027} / 1 / 5} + hours(15) + minutes(5) + seconds(50);

class StatusBarTest : public probe::ScreenFixture {
protected:
    probe::BuildBundle bundle_;
};

} // namespace

TEST_F(StatusBarTest, DrawsOverTheApplicationWithoutBeingOneOfItsWindows)
{
    auto& renderer = renderer_;
    auto bar = std::make_shared<ui::StatusBar>(screen_);
    renderer.setStatusBar(bar);
    QImage pixels = renderer.renderAll(clock_->now()).pixels().image.convertToFormat(QImage::Format_RGB32);

    // Translucent black over the white window: a mid grey strip of 20 points, white below it.
    EXPECT_EQ(qGray(pixels.pixel(4, 4)), 127);
    EXPECT_EQ(pixels.pixel(4, 40), qRgb(255, 255, 255));
    EXPECT_EQ(pixels.pixel(320, 100), qRgb(255, 255, 255));
    // The time's glyphs in the middle and the battery at the right are white.
    bool whiteInTheMiddle = false;
    for (int x = 260; x < 380 && !whiteInTheMiddle; ++x)
        for (int y = 8; y < 32 && !whiteInTheMiddle; ++y)
            whiteInTheMiddle = qGray(pixels.pixel(x, y)) > 240;
    EXPECT_TRUE(whiteInTheMiddle);
    EXPECT_GT(qGray(pixels.pixel(640 - 12 - 20, 20)), 240);

    EXPECT_EQ(ui::Application::shared().windows().size(), 1u);
    EXPECT_FALSE(bar->isUserInteractionEnabled());

    renderer.setStatusBar(nullptr);
    pixels = renderer.renderAll(clock_->now()).pixels().image.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(pixels.pixel(4, 4), qRgb(255, 255, 255));
}

TEST_F(StatusBarTest, ShowsTheTimeInTwelveHoursAndWakesOnlyAtTheNextMinute)
{
    ui::StatusBar bar(screen_);
    bar.showTime(kMoment);
    ASSERT_TRUE(base::RunLoop::main().nextTimerDate());
    EXPECT_DOUBLE_EQ(*base::RunLoop::main().nextTimerDate(), clock_->now() + 10);

    // Exactly, at moments of the machine's own zone: no leading zero, no 24-hour or 0-based hour.
    struct Case {
        int hour;
        int minute;
        const char* shown;
    };
    const Case cases[] = {{0, 7, "12:07 AM"}, {9, 41, "9:41 AM"}, {12, 0, "12:00 PM"}, {15, 5, "3:05 PM"}};
    for (const auto& item : cases) {
        std::tm local{};
        local.tm_year = 2027 - 1900;
        local.tm_mon = 0;
        local.tm_mday = 5;
        local.tm_hour = item.hour;
        local.tm_min = item.minute;
        local.tm_sec = 30;
        local.tm_isdst = -1;
        bar.showTime(system_clock::from_time_t(std::mktime(&local)));
        EXPECT_EQ(bar.timeText(), item.shown);
    }
}
