#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollIndicator.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ui::Point;
using ui::Rect;
using ui::Size;

// A scroll view filling a phone screen, its white content drawn the way the hosts draw it: frame
// by frame, only what was marked as changed.
class ScrollIndicatorTest : public touchtest::TouchTestFixture {
protected:
    void SetUp() override
    {
        TouchTestFixture::SetUp();
        window_->setBackgroundColor(ui::Color::white());
    }

    void TearDown() override
    {
        ui::AnimatingViews::clear();
        TouchTestFixture::TearDown();
    }

    ui::ScrollView& show(Size contentSize)
    {
        auto scrollView = add(std::make_shared<ui::ScrollView>(Rect{{0, 0}, {320, 480}}));
        auto content = std::make_shared<ui::View>(Rect{{0, 0}, contentSize});
        content->setBackgroundColor(ui::Color::white());
        scrollView->addSubview(std::move(content));
        scrollView->setContentSize(contentSize);
        frame();
        return *scrollView;
    }

    void frame() { renderer_.renderFrame(clock_->now()); }
    // Time passing with a frame drawn after each step, as a host draws while things change.
    void runFrames(double seconds)
    {
        for (double passed = 0; passed < seconds; passed += kFrame) {
            wait(kFrame);
            frame();
        }
    }
    QImage screen() const { return renderer_.snapshot().pixels().image; }
    QImage redrawnScreen() { return renderer_.renderAll(clock_->now()).pixels().image; }

    // 50% black over white, in the screen's pixels (scale 2).
    static bool isBar(const QImage& pixels, Point at)
    {
        QRgb pixel = pixels.pixel(int(at.x * 2), int(at.y * 2));
        return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) >= 120
            && qRed(pixel) <= 135;
    }

    static bool isAllWhite(const QImage& pixels) { return probe::inkBounds(pixels).isEmpty(); }

    ui::ScreenRenderer renderer_{ui::Screen::doubleDensityPhone()};
};

TEST_F(ScrollIndicatorTest, ABarShowsWhileTheContentIsDraggedAndLeavesTheContentAsItWasAfterTheFade)
{
    struct Case {
        std::string name;
        Size content;
        bool horizontalFlag;
        bool verticalFlag;
        Point dragTo;                  // from the middle of the screen
        std::optional<Point> barPoint; // in the middle of the bar expected
    };
    const std::vector<Case> cases = {
        {"tall content", {320, 1440}, true, true, {160, 140}, Point{316.25f, 110}},
        {"wide content", {960, 480}, true, true, {60, 240}, Point{110, 476.25f}},
        {"tall content with its flag off", {320, 1440}, true, false, {160, 140}, std::nullopt},
        {"content that fits", {320, 480}, true, true, {160, 140}, std::nullopt},
    };
    for (const auto& test : cases) {
        auto& scrollView = show(test.content);
        scrollView.setShowsHorizontalScrollIndicator(test.horizontalFlag);
        scrollView.setShowsVerticalScrollIndicator(test.verticalFlag);

        drag(1, {160, 240}, test.dragTo, 25, false);
        frame();
        QImage dragging = screen();
        if (test.barPoint) {
            EXPECT_TRUE(isBar(dragging, *test.barPoint)) << test.name;
            // Thin and at the edge: the content a few points in from it is untouched.
            Point inside = test.barPoint->x > 300 ? Point{308, test.barPoint->y} : Point{test.barPoint->x, 468};
            EXPECT_EQ(dragging.pixel(int(inside.x * 2), int(inside.y * 2)), qRgb(255, 255, 255)) << test.name;
        } else {
            EXPECT_TRUE(isAllWhite(dragging)) << test.name;
        }
        EXPECT_EQ(scrollView.subviews().size(), 1u) << test.name;

        up(1, test.dragTo);
        runFrames(5); // coasting to rest, then the fade
        EXPECT_FALSE(scrollView.isDecelerating()) << test.name;
        EXPECT_TRUE(isAllWhite(screen())) << test.name;
        EXPECT_EQ(screen(), redrawnScreen()) << test.name;
        scrollView.removeFromSuperview();
    }
}

TEST_F(ScrollIndicatorTest, AnAnimatedScrollShowsTheBarUntilAMomentAfterItArrives)
{
    auto& scrollView = show({320, 1440});

    scrollView.setContentOffset({0, 480}); // placing the content is no motion
    frame();
    EXPECT_TRUE(isAllWhite(screen()));

    scrollView.setContentOffset({0, 960}, true); // arrives at the bottom after 0.3 s
    wait(0.15);
    frame();
    EXPECT_TRUE(isBar(screen(), {316.25f, 320}));

    wait(0.35); // 0.2 s at rest
    frame();
    EXPECT_FALSE(scrollView.isDecelerating());
    EXPECT_TRUE(isBar(screen(), {316.25f, 400}));
    EXPECT_FALSE(isBar(screen(), {316.25f, 240})); // it went down with the content

    wait(0.4); // 0.6 s at rest
    frame();
    EXPECT_TRUE(isAllWhite(screen()));
}

TEST(ScrollIndicatorBars, LengthFollowsTheVisibleShareAndShrinksPastAnEdge)
{
    constexpr float kTrack = 480 - 2 * ui::ScrollIndicator::kInset; // a 480-point tall view
    const float barX = 320 - ui::ScrollIndicator::kInset - ui::ScrollIndicator::kThickness;
    struct Case {
        std::string name;
        float offset;
        float contentHeight;
        bool horizontalToo;
        Rect expected; // in the view's own space, from its top
    };
    const std::vector<Case> cases = {
        {"at the top", 0, 1440, false, {{barX, 2.5f}, {2.5f, kTrack / 3}}},
        {"at the bottom", 960, 1440, false, {{barX, 2.5f + kTrack * 2 / 3}, {2.5f, kTrack / 3}}},
        {"pulled down past the top", -40, 1440, false, {{barX, 2.5f}, {2.5f, kTrack / 3 - 40}}},
        {"pulled far up past the bottom", 1460, 1440, false, {{barX, 2.5f + kTrack - 8}, {2.5f, 8}}},
        {"very long content", 0, 480 * 200, false, {{barX, 2.5f}, {2.5f, 8}}},
        {"beside a horizontal bar", 0, 1440, true, {{barX, 2.5f}, {2.5f, (kTrack - 5) / 3}}},
    };
    for (const auto& test : cases) {
        Rect bounds{{0, test.offset}, {320, 480}};
        Size content{test.horizontalToo ? 640.0f : 320.0f, test.contentHeight};
        auto bars = ui::ScrollIndicator::barsFor(bounds, content, true, true);
        ASSERT_TRUE(bars.vertical) << test.name;
        Rect inView = bars.vertical->offsetBy(0, -test.offset);
        EXPECT_FLOAT_EQ(inView.minX(), test.expected.minX()) << test.name;
        EXPECT_NEAR(inView.minY(), test.expected.minY(), 1e-3) << test.name;
        EXPECT_FLOAT_EQ(inView.width(), test.expected.width()) << test.name;
        EXPECT_NEAR(inView.height(), test.expected.height(), 1e-3) << test.name;
        EXPECT_EQ(bars.horizontal.has_value(), test.horizontalToo) << test.name;
    }
}

} // namespace
