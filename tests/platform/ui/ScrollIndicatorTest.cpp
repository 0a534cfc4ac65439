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

#include <algorithm>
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
        QImage rested = screen(); // before the whole screen is drawn again
        EXPECT_TRUE(isAllWhite(rested)) << test.name;
        EXPECT_EQ(rested, redrawnScreen()) << test.name;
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

// The limits a scroll view gives its offset for that content and those insets.
ui::ScrollIndicator::Extent extentOf(Rect bounds, Size content, ui::EdgeInsets inset = {})
{
    Point minimum{-inset.left, -inset.top};
    Point maximum{std::max(minimum.x, content.width + inset.right - bounds.width()),
                  std::max(minimum.y, content.height + inset.bottom - bounds.height())};
    return {bounds, content, inset, minimum, maximum};
}

// A list resting under a 64-point translucent bar: its bar runs below that bar, and when the
// insets change while it shows, the screen has no trace of where it was.
TEST_F(ScrollIndicatorTest, UnderATranslucentBarTheBarRunsBelowItAndFollowsAChangeOfInset)
{
    auto& scrollView = show({320, 1440});
    scrollView.setContentInset({64, 0, 0, 0});
    scrollView.setContentOffset({0, -64});
    frame();

    drag(1, {160, 300}, {160, 200}, 50, false); // slowly, a little way into -64 ... 960
    frame();
    const float offset = scrollView.contentOffset().y;
    ASSERT_GT(offset, 0);
    constexpr float kTrack = 480 - 64 - 5;
    constexpr float kLength = kTrack * 416 / 1440;
    const float top = 64 + 2.5f + (kTrack - kLength) * (offset + 64) / 1024;
    QImage dragging = screen();
    EXPECT_TRUE(isBar(dragging, {316.25f, top + 1}));
    EXPECT_TRUE(isBar(dragging, {316.25f, top + kLength - 1}));
    EXPECT_FALSE(isBar(dragging, {316.25f, top - 1}));
    EXPECT_FALSE(isBar(dragging, {316.25f, top + kLength + 1}));
    EXPECT_FALSE(isBar(dragging, {316.25f, 60})); // nothing under the top bar

    runFrames(0.1); // the finger rests: every frame after the drag's is drawn
    scrollView.setContentInset({0, 0, 0, 0});
    frame();
    QImage shown = screen(); // before the whole screen is drawn again
    EXPECT_EQ(shown, redrawnScreen());
    const float topWithoutInset = 2.5f + (475 - 475.0f / 3) * offset / 960;
    EXPECT_TRUE(isBar(shown, {316.25f, topWithoutInset + 1}));
    EXPECT_FALSE(isBar(shown, {316.25f, topWithoutInset - 1}));
    up(1, {160, 200});
}

TEST(ScrollIndicatorBars, LengthFollowsTheVisibleShareAndShrinksPastAnEdge)
{
    constexpr float kTrack = 480 - 2 * ui::ScrollIndicator::kInset; // a 480-point tall view
    const float barX = 320 - ui::ScrollIndicator::kInset - ui::ScrollIndicator::kThickness;
    // Under a 64-point bar at the top and a 44-point one at the bottom: the track lies between.
    const ui::EdgeInsets bars{64, 0, 44, 0};
    constexpr float kBarredTrack = 480 - 64 - 44 - 2 * ui::ScrollIndicator::kInset;
    constexpr float kBarredShare = (480.0f - 64 - 44) / 1440;
    struct Case {
        std::string name;
        float offset;
        float contentHeight;
        bool horizontalToo;
        ui::EdgeInsets inset;
        Rect expected; // in the view's own space, from its top
    };
    const std::vector<Case> cases = {
        {"at the top", 0, 1440, false, {}, {{barX, 2.5f}, {2.5f, kTrack / 3}}},
        {"at the bottom", 960, 1440, false, {}, {{barX, 2.5f + kTrack * 2 / 3}, {2.5f, kTrack / 3}}},
        {"pulled down past the top", -40, 1440, false, {}, {{barX, 2.5f}, {2.5f, kTrack / 3 - 40}}},
        {"pulled far up past the bottom", 1460, 1440, false, {}, {{barX, 2.5f + kTrack - 8}, {2.5f, 8}}},
        {"very long content", 0, 480 * 200, false, {}, {{barX, 2.5f}, {2.5f, 8}}},
        {"beside a horizontal bar", 0, 1440, true, {}, {{barX, 2.5f}, {2.5f, (kTrack - 5) / 3}}},
        {"resting under a top bar", -64, 1440, false, bars, {{barX, 66.5f}, {2.5f, kBarredTrack * kBarredShare}}},
        {"at the bottom above a bottom bar", 1440 - 480 + 44, 1440, false, bars,
         {{barX, 480 - 44 - 2.5f - kBarredTrack * kBarredShare}, {2.5f, kBarredTrack * kBarredShare}}},
        {"pulled down past the top bar", -104, 1440, false, bars,
         {{barX, 66.5f}, {2.5f, kBarredTrack * kBarredShare - 40}}},
        // 400 points fit in the 480 of the view, not in the 372 the bars leave.
        {"scrolling only thanks to the insets", -64, 400, false, bars,
         {{barX, 66.5f}, {2.5f, kBarredTrack * 372 / 400}}},
    };
    for (const auto& test : cases) {
        Rect bounds{{0, test.offset}, {320, 480}};
        Size content{test.horizontalToo ? 640.0f : 320.0f, test.contentHeight};
        auto bars = ui::ScrollIndicator::barsFor(extentOf(bounds, content, test.inset), true, true);
        ASSERT_TRUE(bars.vertical) << test.name;
        Rect inView = bars.vertical->offsetBy(0, -test.offset);
        EXPECT_FLOAT_EQ(inView.minX(), test.expected.minX()) << test.name;
        EXPECT_NEAR(inView.minY(), test.expected.minY(), 1e-3) << test.name;
        EXPECT_FLOAT_EQ(inView.width(), test.expected.width()) << test.name;
        EXPECT_NEAR(inView.height(), test.expected.height(), 1e-3) << test.name;
        EXPECT_EQ(bars.horizontal.has_value(), test.horizontalToo) << test.name;
    }

    // The horizontal bar runs above a bottom bar.
    auto wide = ui::ScrollIndicator::barsFor(extentOf({{0, 0}, {320, 480}}, {960, 480}, {0, 0, 44, 0}), true, true);
    ASSERT_TRUE(wide.horizontal);
    EXPECT_FLOAT_EQ(wide.horizontal->maxY(), 480 - 44 - ui::ScrollIndicator::kInset);

    // Content that fits between the insets has nothing to show.
    auto fitting = ui::ScrollIndicator::barsFor(extentOf({{0, -64}, {320, 480}}, {320, 360}, bars), true, true);
    EXPECT_TRUE(fitting.isEmpty());
}

} // namespace
