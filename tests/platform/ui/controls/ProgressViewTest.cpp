/*
 * Tests a progress bar's size, its value range, what it marks for redrawing and how it looks. The
 * fixture places a bar in a window and clears the window's dirty region, so that a test sees just
 * the marks its own calls make. Several tests repeat that pattern: set a value, take the region to
 * reset it, set another value and inspect what was marked. The pixel tests draw at scale 2, so a
 * position in points is doubled to find its pixel.
 */
#include "platform/ui/Palette.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/controls/ProgressView.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using ui::ProgressView;
using ui::ProgressViewStyle;
using ui::Rect;

namespace {

// Maps a colour component from 0 to 1 onto 0 to 255, rounding halves away from zero: 0.5 gives
// 127.5 and so 128.
int channel(float component)
{
    return int(std::lround(component * 255));
}

// Compares red, green and blue separately, each within the tolerance, and ignores alpha.
bool nearColour(QRgb pixel, ui::Color colour, int tolerance = 2)
{
    return std::abs(qRed(pixel) - channel(colour.r)) <= tolerance
        && std::abs(qGreen(pixel) - channel(colour.g)) <= tolerance
        && std::abs(qBlue(pixel) - channel(colour.b)) <= tolerance;
}

// A 200-point bar at (60, 200) in the window.
class ProgressViewTest : public touchtest::TouchTestFixture {
protected:
    void SetUp() override
    {
        TouchTestFixture::SetUp();
        auto made = std::make_shared<ProgressView>();
        made->setFrame({{60, 200}, {200, ProgressView::barHeight}});
        bar = add(made);
        // Adding the bar marks the window, so that mark is dropped here; otherwise the checks for
        // no redraw would fail.
        window_->takeDirtyRegion();
    }

    // The shared pointer made in SetUp ends there, so this one is valid only while the view
    // hierarchy holds the bar.
    ProgressView* bar = nullptr;
};

TEST(ProgressViewSizeTest, IsNineHighAtTheWidthTheCallerGives)
{
    for (auto style : {ProgressViewStyle::Default, ProgressViewStyle::Bar}) {
        ProgressView view(style);
        EXPECT_EQ(view.progressViewStyle(), style);
        EXPECT_EQ(view.frame().height(), 9);
        EXPECT_EQ(view.progress(), 0);
    }
    auto view = std::make_shared<ProgressView>();
    view->setFrame({{10, 20}, {180, 30}});
    // Fitting changes the height from 30 to 9 but keeps the origin and the width of 180.
    view->sizeToFit();
    EXPECT_EQ(view->frame(), (Rect{{10, 20}, {180, 9}}));
}

TEST(ProgressViewSizeTest, ProgressIsClampedToZeroToOne)
{
    const struct {
        float given;
        float expected;
    } cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {1, 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ProgressView view;
        // Starting from 0.5 shows that NaN really sets the value to 0 and does not just leave the
        // old one in place.
        view.setProgress(0.5f);
        view.setProgress(c.given);
        EXPECT_EQ(view.progress(), c.expected);
    }
}

TEST_F(ProgressViewTest, AnUnchangedValueDrawsNothingAgain)
{
    bar->setProgress(0.4f);
    EXPECT_TRUE(window_->needsDisplay());
    window_->takeDirtyRegion();

    bar->setProgress(0.4f);
    EXPECT_FALSE(window_->needsDisplay());
    bar->setProgress(1);
    window_->takeDirtyRegion();
    bar->setProgress(3);
    EXPECT_FALSE(window_->needsDisplay()) << "clamped to the value it had";
}

TEST_F(ProgressViewTest, AStepRedrawsOnlyThePartOfTheBarThatChanged)
{
    bar->setProgress(0.5f);
    window_->takeDirtyRegion();

    bar->setProgress(0.55f);
    const Rect changed = window_->takeDirtyRegion().boundingBox();
    const Rect frame = bar->frame();
    EXPECT_GE(changed.minX(), frame.minX());
    EXPECT_LE(changed.maxX(), frame.maxX());
    EXPECT_EQ(changed.minY(), frame.minY());
    EXPECT_EQ(changed.height(), frame.height());
    // From a little before the old end of the fill to a little after the new one.
    EXPECT_LE(changed.minX(), frame.minX() + 100 - 4.5f);
    EXPECT_GE(changed.maxX(), frame.minX() + 110);
    EXPECT_LT(changed.width(), 20);
}

// The screen drawn frame by frame, with only what was invalidated drawn again, must look the same
// as the screen drawn whole: nothing the bar changes may lie outside what it invalidates.
TEST_F(ProgressViewTest, TheScreenDrawnInStepsMatchesTheScreenDrawnWhole)
{
    window_->setBackgroundColor(ui::Color::white());
    ui::ScreenRenderer stepwise(ui::Screen::doubleDensityPhone());
    stepwise.renderFrame(clock_->now());
    // The steps include tiny and large ones, forwards and backwards, and a fall from full to
    // empty, where the old fill has to be erased.
    for (float progress : {0.0f, 0.01f, 0.3f, 0.31f, 0.9f, 0.2f, 1.0f, 0.0f, 0.62f}) {
        bar->setProgress(progress);
        stepwise.renderFrame(clock_->now());
        // A new renderer has no earlier frame, so stale pixels left in the stepwise image show up
        // as a difference.
        ui::ScreenRenderer whole(ui::Screen::doubleDensityPhone());
        EXPECT_EQ(stepwise.snapshot().pixels().image, whole.renderAll(clock_->now()).pixels().image)
            << "at " << progress;
    }
}

// At scale 2: a grey track with a crisp one-pixel edge, the accent from the left.
TEST_F(ProgressViewTest, FillsWithTheAccentFromTheLeftOverACrispTrack)
{
    bar->setProgress(0.5f);
    QImage pixels = probe::drawnOverWhite(*bar);
    ASSERT_EQ(pixels.size(), QSize(400, 18));
    EXPECT_TRUE(nearColour(pixels.pixel(300, 0), ui::palette::cellBorder)) << "edge, one pixel, not smeared";
    EXPECT_TRUE(nearColour(pixels.pixel(300, 17), ui::palette::cellBorder));
    // The wider tolerance makes this stricter: the second row must differ clearly from the edge,
    // which an edge smeared over two rows would not.
    EXPECT_FALSE(nearColour(pixels.pixel(300, 1), ui::palette::cellBorder, 6));
    EXPECT_EQ(pixels.pixel(0, 0), 0xffffffffu) << "rounded end";

    const QRgb filled = pixels.pixel(100, 9);
    const QRgb empty = pixels.pixel(300, 9);
    EXPECT_GT(qBlue(filled), qRed(filled) + 100);
    EXPECT_LE(std::abs(qRed(empty) - qBlue(empty)), 6);
    // Half of 400 pixels puts the end of the fill at 200. The samples 10 pixels to either side
    // must be accent and grey, the accent told by its blue and the grey by nearly equal channels.
    EXPECT_GT(qBlue(pixels.pixel(190, 9)), qRed(pixels.pixel(190, 9)) + 100);
    EXPECT_LE(std::abs(qRed(pixels.pixel(210, 9)) - qBlue(pixels.pixel(210, 9))), 6);

    // A very small progress shows as a short rounded fill rather than a sliver.
    bar->setProgress(0.001f);
    QImage small = probe::drawnOverWhite(*bar);
    EXPECT_GT(qBlue(small.pixel(9, 9)), qRed(small.pixel(9, 9)) + 100);
}

} // namespace
