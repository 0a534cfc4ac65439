/*
 * Exercises the loading panel from its measured size down to its drawn pixels. The size test
 * computes the expected frame from the same font measurements the title needs, then the layout
 * test looks up the indicator and label among the panel's subviews. The animation test puts the
 * panel in a window and watches the indicator and the main run loop's timers as it starts, changes
 * title and stops. The last test draws a panel without a window and samples its colours.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/LoadingOverlay.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using ui::ActivityIndicatorView;
using ui::LoadingOverlay;
using ui::Rect;
using ui::Size;

namespace {

// The second title extends the first, yet both are expected to get the same two-line height, so
// extra text must not make the panel taller.
const std::string kLongTitle = "Downloading the newest backgrounds, frames and stickers for you";
const std::string kVeryLongTitle = kLongTitle + ", which may take a little while on a slow connection";

// Looks through the direct children in order and returns the first whose dynamic type is T, or
// nullptr. It does not descend further, and the parent's list still owns the view returned.
template <typename T>
T* subviewOfType(ui::View& parent)
{
    for (const auto& subview : parent.subviews()) {
        if (auto* found = dynamic_cast<T*>(subview.get()))
            return found;
    }
    return nullptr;
}

class LoadingOverlayTest : public touchtest::TouchTestFixture {
protected:
    probe::BuildBundle bundle;
};

TEST_F(LoadingOverlayTest, TakesItsSizeFromTheTitleWithinItsLimits)
{
    const ui::Font font = ui::Font::boldSystemFontOfSize(15);
    const float oneLine = ui::sizeOfText("Upgrading...", font).height;
    const float twoLines = std::ceil(font.lineHeight() * 2);
    const float upgradingWidth = ui::sizeOfText("Upgrading...", font).width + 32;
    // Guards the case below: if the text were narrower, the minimum width of 120 would apply and
    // the 32 points added to the text would go untested.
    ASSERT_GT(upgradingWidth, 120);
    ASSERT_GT(ui::sizeOfText(kLongTitle, font).width, 280) << "the long titles must wrap";
    const struct {
        std::string title;
        // A width of 0 marks a wrapped title, whose exact width depends on where the lines break,
        // so it is checked against a range. The height adds the title to 81 fixed points, 37 of
        // them the indicator, with a minimum of 100: a 16-point line gives 97 and so 100, a
        // 22-point line gives 103.
        Size expected;
    } cases[] = {
        {"", {120, 100}},
        {"Wait", {120, 100}},
        {"Upgrading...", {upgradingWidth, std::max(100.0f, 18 + 37 + 8 + oneLine + 18)}},
        {kLongTitle, {0, 18 + 37 + 8 + twoLines + 18}},
        {kVeryLongTitle, {0, 18 + 37 + 8 + twoLines + 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto overlay = std::make_shared<LoadingOverlay>(c.title);
        const Rect frame = overlay->frame();
        EXPECT_EQ(frame.origin, (ui::Point{0, 0}));
        EXPECT_EQ(frame.height(), c.expected.height);
        if (c.expected.width > 0) {
            EXPECT_EQ(frame.width(), c.expected.width);
        } else {
            // Wrapped: as wide as its widest line, within the limit.
            EXPECT_GT(frame.width(), 200);
            EXPECT_LE(frame.width(), LoadingOverlay::maximumWidth);
        }
        EXPECT_EQ(overlay->sizeThatFits({}), frame.size);
        EXPECT_EQ(overlay->displayedText(), c.title);
    }
}

TEST_F(LoadingOverlayTest, ShowsTheIndicatorAboveTheTitleBothCentred)
{
    auto overlay = std::make_shared<LoadingOverlay>(kLongTitle);
    auto* indicator = subviewOfType<ActivityIndicatorView>(*overlay);
    auto* title = subviewOfType<ui::Label>(*overlay);
    ASSERT_TRUE(indicator && title);
    EXPECT_EQ(indicator->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(indicator->frame().size, (Size{37, 37}));
    EXPECT_EQ(indicator->center().x, overlay->bounds().midX());
    EXPECT_EQ(title->center().x, overlay->bounds().midX());
    EXPECT_LE(indicator->frame().maxY(), title->frame().minY());
    EXPECT_GE(indicator->frame().minY(), 0);
    EXPECT_LE(title->frame().maxY(), overlay->bounds().height());
    EXPECT_EQ(title->text(), kLongTitle);
    EXPECT_EQ(title->textColor(), ui::Color::white());
    EXPECT_EQ(title->font(), ui::Font::boldSystemFontOfSize(15));
    EXPECT_EQ(title->numberOfLines(), 2);
    EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Center);
}

TEST_F(LoadingOverlayTest, AnimatesThroughItsIndicatorWhereTheCallerCentresIt)
{
    auto cover = std::make_shared<ui::View>(Rect{{0, 0}, {320, 480}});
    auto made = std::make_shared<LoadingOverlay>("Initializing...");
    auto* overlay = add(made, add(cover));
    overlay->setCenter(cover->center());
    auto* indicator = subviewOfType<ActivityIndicatorView>(*overlay);
    EXPECT_TRUE(indicator->isHidden());
    // The main run loop is shared, so this also requires that nothing else has left a timer
    // pending. The same check after stopping shows that the animation's timer is gone.
    EXPECT_EQ(base::RunLoop::main().nextTimerDate(), std::nullopt);

    overlay->startAnimating();
    EXPECT_TRUE(overlay->isAnimating());
    EXPECT_FALSE(indicator->isHidden());
    // A twelfth of a second is one step of the animation, which brings the leading spoke to 1.
    wait(1.0 / 12);
    EXPECT_EQ(indicator->leadingSpoke(), 1);

    // A new title keeps the overlay where the caller put it.
    overlay->setTitle(kLongTitle);
    EXPECT_EQ(overlay->title(), kLongTitle);
    // The centre of the 320 by 480 cover. The longer title changes the panel's size, so it has to
    // grow about its centre and not from its origin.
    EXPECT_EQ(overlay->center(), (ui::Point{160, 240}));
    EXPECT_GT(overlay->frame().width(), 200);
    EXPECT_EQ(subviewOfType<ui::Label>(*overlay)->text(), kLongTitle);

    overlay->stopAnimating();
    EXPECT_FALSE(overlay->isAnimating());
    EXPECT_EQ(base::RunLoop::main().nextTimerDate(), std::nullopt);
}

// A dark rounded panel at scale 2, with white title ink inside.
TEST_F(LoadingOverlayTest, IsADarkRoundedPanelWithAWhiteTitle)
{
    LoadingOverlay overlay("Upgrading...");
    QImage pixels = probe::drawnOverWhite(overlay);
    EXPECT_EQ(pixels.pixel(0, 0), 0xffffffffu) << "rounded corner";
    EXPECT_LT(qGray(pixels.pixel(20, pixels.height() / 2)), 60);
    // The rows run from 20 pixels below the middle to 20 above the bottom. For an image 200 pixels
    // high that is 120 to 179, because QRect's bottom is the last row inside it and the loop
    // includes it.
    const QRect titleArea(0, pixels.height() / 2 + 20, pixels.width(), pixels.height() / 2 - 40);
    int white = 0;
    for (int y = titleArea.top(); y <= titleArea.bottom(); ++y)
        for (int x = titleArea.left(); x <= titleArea.right(); ++x)
            white += qGray(pixels.pixel(x, y)) > 230;
    EXPECT_GT(white, 50);
}

} // namespace
