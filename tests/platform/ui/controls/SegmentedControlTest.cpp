/*
 * Tests a segmented control's sizing, its segment list and selection, its touch handling and its
 * drawing. The plain tests build a control of their own, while the fixture puts one in a window
 * and appends the selected index to a list at each ValueChanged event. Touch tests aim at a
 * segment's centre in window coordinates and then compare that list with the control's state,
 * which tells a choice by touch from a selection made in code. The drawing tests render at scale 2
 * and compare sampled colours, mostly relative to each other, so they do not depend on exact
 * shades.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using ui::Point;
using ui::Rect;
using ui::SegmentedControl;
using ui::SegmentedControlStyle;
using ui::Size;

namespace {

const std::vector<std::string> kSizes{"Small", "Medium", "Big"};

// Measures in the bold 13-point font the expected widths are based on. The widest title sets the
// width of all segments, and an empty list gives 0.
float widestBoldTitle(const std::vector<std::string>& titles)
{
    float widest = 0;
    for (const auto& title : titles)
        widest = std::max(widest, ui::sizeOfText(title, ui::Font::boldSystemFontOfSize(13)).width);
    return widest;
}

// The three-segment size chooser in bar style at (20, 100) in the window, recording the selected
// index each time it reports a change.
class SegmentedControlTest : public touchtest::TouchTestFixture {
protected:
    void SetUp() override
    {
        TouchTestFixture::SetUp();
        auto made = std::make_shared<SegmentedControl>(kSizes);
        // The style comes before the frame because the height depends on it, 30 points for the bar
        // and 44 for the other two, and the frame below reuses the size the control has by then.
        made->setSegmentedControlStyle(SegmentedControlStyle::Bar);
        made->setFrame({{20, 100}, made->frame().size});
        // The handler captures the fixture and writes to its list, so it must not run after the
        // fixture is gone. The cast holds because the handler is added to this control alone.
        made->addTarget(this, [this](ui::Control& sender) {
            changes.push_back(static_cast<SegmentedControl&>(sender).selectedSegmentIndex());
        }, ui::ControlEventValueChanged);
        control = add(made);
    }

    // The centre of a segment, in window coordinates.
    Point centreOf(int segment) const
    {
        // Worked out anew at each call, so it stays right if the control's frame or segments
        // change during a test.
        return control->convertPointTo(control->rectForSegment(segment).center(), nullptr);
    }

    probe::BuildBundle bundle;
    SegmentedControl* control = nullptr;
    // Filled by events only. A test that selects in code expects it to stay empty, and the index
    // is read during the event, so the selection must be up to date before the event is sent.
    std::vector<int> changes;
};

TEST(SegmentedControlSizeTest, TakesItsNaturalSizeFromTheWidestTitleAndTheStyle)
{
    probe::BuildBundle bundle;
    const float mediumWidth = widestBoldTitle(kSizes) + SegmentedControl::segmentPadding;
    // Makes sure the title and not the minimum decides the width in the first three cases. The
    // minimum shows in the case of A and B, which share 120 points, 60 each. Without segments the
    // width is 0, but the height still follows the style.
    ASSERT_GT(mediumWidth, SegmentedControl::minimumSegmentWidth);
    const struct {
        std::vector<std::string> items;
        SegmentedControlStyle style;
        Size expected;
    } cases[] = {
        {kSizes, SegmentedControlStyle::Bar, {3 * mediumWidth, 30}},
        {kSizes, SegmentedControlStyle::Plain, {3 * mediumWidth, 44}},
        {kSizes, SegmentedControlStyle::Bordered, {3 * mediumWidth, 44}},
        {{"A", "B"}, SegmentedControlStyle::Bar, {120, 30}},
        {{}, SegmentedControlStyle::Bar, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.size());
        auto control = std::make_shared<SegmentedControl>(c.items);
        control->setSegmentedControlStyle(c.style);
        EXPECT_EQ(control->frame(), (Rect{{0, 0}, c.expected}));
        EXPECT_EQ(control->sizeThatFits({}), c.expected);
        EXPECT_EQ(control->numberOfSegments(), int(c.items.size()));
        EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
    }
}

TEST(SegmentedControlSizeTest, AFrameTheCallerChoseIsKeptAndTheSegmentsShareIt)
{
    probe::BuildBundle bundle;
    auto control = std::make_shared<SegmentedControl>(kSizes);
    // From here on the size is the caller's. Neither the new style, which would ask for another
    // height, nor the fourth segment may change it.
    control->setFrame({{10, 10}, {300, 40}});
    control->setSegmentedControlStyle(SegmentedControlStyle::Bar);
    control->insertSegment("Huge", 3);
    EXPECT_EQ(control->frame(), (Rect{{10, 10}, {300, 40}}));
    // Four segments share 300 points, 75 each, so the second starts at 75. Index 4 is one past the
    // last and gives an empty rectangle.
    EXPECT_EQ(control->rectForSegment(1), (Rect{{75, 0}, {75, 40}}));
    EXPECT_EQ(control->rectForSegment(4), Rect{});
    // 299 lies in the last segment, which spans 225 to 300, while 301 is outside the control and
    // does not fall back to the nearest segment.
    EXPECT_EQ(control->segmentAtPoint({299, 20}), 3);
    EXPECT_EQ(control->segmentAtPoint({301, 20}), SegmentedControl::noSegment);

    // The titles sit in their segments as labels, for the eye and for scenario runs.
    std::vector<std::string> shown;
    // The subviews are expected to be the titles alone, in segment order. The lookup by index
    // below depends on that.
    for (const auto& subview : control->subviews())
        shown.push_back(subview->displayedText());
    EXPECT_EQ(shown, (std::vector<std::string>{"Small", "Medium", "Big", "Huge"}));
    auto* medium = control->subviews()[1].get();
    EXPECT_TRUE(control->rectForSegment(1).contains(medium->center()));
}

TEST(SegmentedControlSizeTest, SegmentsComeAndGoWithTheSelectionStayingOnItsSegment)
{
    probe::BuildBundle bundle;
    auto control = std::make_shared<SegmentedControl>(kSizes);
    control->setSelectedSegmentIndex(1);

    // Inserting before the selected segment moves the selected index from 1 to 2, so Medium stays
    // selected.
    control->insertSegment("Tiny", 0);
    EXPECT_EQ(control->titleForSegmentAtIndex(0), "Tiny");
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(control->titleForSegmentAtIndex(control->selectedSegmentIndex()), "Medium");
    // An insertion index past the end appends: with four segments present, 99 becomes 4.
    control->insertSegment("Huge", 99);
    EXPECT_EQ(control->titleForSegmentAtIndex(4), "Huge");

    // Removing a segment before the selection shifts it back from 2 to 1. Removing the selected
    // one, Medium, clears the selection and does not pass it to a neighbour.
    control->removeSegment(0);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    control->removeSegment(1);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
    // Removing an index out of range does nothing. Five segments less the two removed leaves
    // three: Small, Big and Huge.
    control->removeSegment(7);
    EXPECT_EQ(control->numberOfSegments(), 3);
    EXPECT_EQ(control->titleForSegmentAtIndex(7), "");

    // Still at its natural size, it follows the content; a longer title widens every segment.
    const float before = control->frame().width();
    // Replaces Huge, now the last of the three. The new title is the widest, so the full width
    // becomes three times that title plus the padding.
    control->setTitle("Enormously big", 2);
    EXPECT_EQ(control->titleForSegmentAtIndex(2), "Enormously big");
    EXPECT_GT(control->frame().width(), before);
    EXPECT_EQ(control->frame().width(), 3 * (widestBoldTitle({"Enormously big"}) + SegmentedControl::segmentPadding));

    control->removeAllSegments();
    EXPECT_EQ(control->numberOfSegments(), 0);
    EXPECT_EQ(control->subviews().size(), 0u);
}

TEST_F(SegmentedControlTest, ChoosingAnotherSegmentByTouchSendsOneValueChanged)
{
    tap(centreOf(2));
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(control->selectedSegmentIndex(), 2);

    // Tapping the segment already selected changes nothing, so the list still holds one entry.
    tap(centreOf(2));
    EXPECT_EQ(changes, (std::vector<int>{2})) << "the selected segment tapped again";

    tap(centreOf(0));
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(SegmentedControlTest, SelectingInCodeSendsNothingAndIgnoresIndicesOutOfRange)
{
    control->setSelectedSegmentIndex(1);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    // The valid indices are 0 to 2. One just past the end and a negative one leave the selection
    // at 1, while noSegment is accepted and clears it.
    control->setSelectedSegmentIndex(3);
    control->setSelectedSegmentIndex(-2);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    control->setSelectedSegmentIndex(SegmentedControl::noSegment);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
    EXPECT_TRUE(changes.empty());

    // A selection made in code counts as the current value, so tapping that same segment reports
    // nothing.
    control->setSelectedSegmentIndex(1);
    tap(centreOf(1));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SegmentedControlTest, ThePressedSegmentFollowsTheFingerAndTheOneItLiftsOnCounts)
{
    down(1, centreOf(0));
    EXPECT_EQ(control->pressedSegmentIndex(), 0);
    wait(kFrame);
    // Moving changes only which segment is pressed. The choice is made on lifting, so the list
    // gets 2 and never the 0 where the touch began.
    move(1, centreOf(2));
    EXPECT_EQ(control->pressedSegmentIndex(), 2);
    up(1, centreOf(2));
    EXPECT_EQ(control->pressedSegmentIndex(), SegmentedControl::noSegment);
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // Lifted beside the control, though still within the tracking margin: no segment is chosen.
    const Point below{centreOf(0).x, control->frame().maxY() + 20};
    drag(1, centreOf(0), below, 3);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(control->pressedSegmentIndex(), SegmentedControl::noSegment);

    // A second finger neither presses nor chooses.
    down(1, centreOf(1));
    // The second finger goes down and up on segment 0 while the first holds segment 1. The press
    // stays on 1, and 1 is reported when the first finger lifts.
    down(2, centreOf(0));
    up(2, centreOf(0));
    EXPECT_EQ(control->pressedSegmentIndex(), 1);
    up(1, centreOf(1));
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));

    // A cancelled touch chooses nothing.
    down(1, centreOf(0));
    window_->cancelTouches(clock_->now());
    EXPECT_EQ(control->pressedSegmentIndex(), SegmentedControl::noSegment);
    // Lifting after the cancellation must not bring the press back to life, so the list is
    // unchanged.
    up(1, centreOf(0));
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

TEST_F(SegmentedControlTest, AMomentaryControlReportsEverySegmentChosen)
{
    control->setMomentary(true);
    tap(centreOf(1));
    // Without the momentary setting the second tap would report nothing, because the segment would
    // already be selected.
    tap(centreOf(1));
    EXPECT_EQ(changes, (std::vector<int>{1, 1}));
}

TEST_F(SegmentedControlTest, ADisabledControlLetsTheTouchThrough)
{
    control->setEnabled(false);
    tap(centreOf(1));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
}

// The bar look at scale 2: rounded corners, a dark bar, the selected segment tinted with the
// accent, the pressed one darker than the others, white titles.
TEST_F(SegmentedControlTest, TheBarShowsTheSelectedSegmentInTheAccentAndThePressedOneDarker)
{
    control->setSelectedSegmentIndex(0);
    const int width = int(control->bounds().width() * 2);
    // Beside the title, clear of the dividers.
    auto pixelAt = [&](const QImage& image, int segment, float y) {
        return image.pixel(int((control->rectForSegment(segment).minX() + 6) * 2), int(y * 2));
    };

    QImage idle = probe::drawnOverWhite(*control);
    ASSERT_EQ(idle.size(), QSize(width, 60));
    EXPECT_EQ(idle.pixel(0, 0), 0xffffffffu) << "rounded corner";
    EXPECT_EQ(idle.pixel(width - 1, 59), 0xffffffffu) << "rounded corner";
    EXPECT_EQ(qAlpha(idle.pixel(width / 2, 0)), 255);
    const QRgb selected = pixelAt(idle, 0, 20);
    const QRgb plain = pixelAt(idle, 1, 20);
    EXPECT_GT(qBlue(selected), qRed(selected) + 40) << "accent tint";
    EXPECT_LT(qGray(plain), 80) << "dark bar";
    EXPECT_LE(std::abs(qRed(plain) - qBlue(plain)), 4) << "grey, not tinted";
    EXPECT_GT(probe::inkBounds(idle).width(), 0);

    // White title ink over the dark bar.
    bool whiteInk = false;
    const QRect middle(int(control->rectForSegment(1).minX() * 2), 0, int(control->rectForSegment(1).width() * 2), 60);
    // Only rows 5 to 55 count, so light pixels along the bar's top and bottom edges are not taken
    // for title ink. Both loops end at the first match.
    for (int y = middle.top(); y <= middle.bottom() && !whiteInk; ++y)
        for (int x = middle.left(); x <= middle.right() && !whiteInk; ++x)
            whiteInk = qGray(idle.pixel(x, y)) > 230 && y > 4 && y < 56;
    EXPECT_TRUE(whiteInk);

    // The pressed look exists only while the finger is down, so the drawing has to happen between
    // down and up. Segment 1 is compared as well, to show that the press changes its own segment
    // only.
    down(1, centreOf(2));
    QImage pressed = probe::drawnOverWhite(*control);
    EXPECT_NE(pixelAt(pressed, 2, 6), pixelAt(idle, 2, 6));
    EXPECT_EQ(pixelAt(pressed, 1, 6), pixelAt(idle, 1, 6));
    up(1, centreOf(2));
    QImage chosen = probe::drawnOverWhite(*control);
    EXPECT_GT(qBlue(pixelAt(chosen, 2, 20)), qRed(pixelAt(chosen, 2, 20)) + 40);
    // Both samples are taken at the same height, so they can match exactly even if the bar's shade
    // varies from top to bottom.
    EXPECT_EQ(pixelAt(chosen, 0, 20), pixelAt(idle, 1, 20)) << "the old selection looks plain again";
}

TEST_F(SegmentedControlTest, DisablingRedrawsItDimmedAndEnablingRestoresItsLook)
{
    control->setSelectedSegmentIndex(0);
    const QImage enabled = probe::drawnOverWhite(*control);
    // Drops the marks made by the selection, so the next region taken comes from disabling alone.
    // Taking that one resets it again for the check on enabling.
    window_->takeDirtyRegion();

    control->setEnabled(false);
    EXPECT_EQ(window_->takeDirtyRegion().boundingBox(), control->frame());
    const QImage disabled = probe::drawnOverWhite(*control);
    // Over white, dimmed is lighter everywhere the control paints: the bar, the selection, the titles.
    // Beside the titles: the selected segment and a plain one.
    for (int segment : {0, 1}) {
        const Point at{control->rectForSegment(segment).minX() + 4, control->rectForSegment(segment).midY()};
        const int x = int(at.x * 2);
        const int y = int(at.y * 2);
        EXPECT_GT(qGray(disabled.pixel(x, y)), qGray(enabled.pixel(x, y)) + 15) << segment;
    }
    // Finds the lowest grey level in the whole image. A single part left undimmed, such as a dark
    // edge, would keep it low and fail the comparison, which the two samples above could miss.
    auto darkest = [](const QImage& image) {
        int gray = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                gray = std::min(gray, qGray(image.pixel(x, y)));
        return gray;
    };
    EXPECT_GT(darkest(disabled), darkest(enabled) + 40);

    control->setEnabled(true);
    EXPECT_EQ(window_->takeDirtyRegion().boundingBox(), control->frame());
    EXPECT_EQ(probe::drawnOverWhite(*control), enabled);
}

// Three segments in 100 points: their edges fall between device pixels unless snapped.
TEST(SegmentedControlLookTest, SegmentEdgesAndTitlesLieOnDevicePixels)
{
    probe::BuildBundle bundle;
    auto control = std::make_shared<SegmentedControl>(kSizes);
    control->setSegmentedControlStyle(SegmentedControlStyle::Bar);
    control->setFrame({{0, 0}, {100, 30}});
    control->setSelectedSegmentIndex(1);
    const QImage pixels = probe::drawnOverWhite(*control);

    // Along a row clear of the titles and the corners every column shows a segment's own colour
    // or a divider, never a blend of two.
    const int row = 8;
    // Collects five reference colours from the row: one from the middle of each segment, then one
    // from each divider.
    std::vector<QRgb> pure;
    for (int segment = 0; segment < 3; ++segment)
        pure.push_back(pixels.pixel(int(control->rectForSegment(segment).midX() * 2), row));
    for (float edge : {100.0f / 3, 200.0f / 3}) {
        // An edge at 33.3 points falls at 66.7 pixels, so columns 64 to 68 are searched and the
        // darkest is taken as the divider. For the second edge, at 133.3 pixels, they are 131 to
        // 135.
        int divider = int(edge * 2) - 2;
        for (int x = divider; x <= int(edge * 2) + 2; ++x) {
            if (qGray(pixels.pixel(x, row)) < qGray(pixels.pixel(divider, row)))
                divider = x;
        }
        pure.push_back(pixels.pixel(divider, row));
    }
    // Leaves out 12 pixels at each end for the rounded corners, so columns 12 to 187 of 200 are
    // compared, exactly and without tolerance.
    for (int x = 12; x < pixels.width() - 12; ++x) {
        EXPECT_NE(std::find(pure.begin(), pure.end(), pixels.pixel(x, row)), pure.end())
            << "column " << x << " blends two colours";
    }

    for (const auto& title : control->subviews()) {
        const Rect frame = title->frame();
        // Whole points are also whole pixels at scale 2. Size is checked along with origin, so
        // both edges of each title are covered.
        for (float value : {frame.minX(), frame.minY(), frame.width(), frame.height()})
            EXPECT_EQ(value, std::round(value)) << title->displayedText();
    }
}

TEST(SegmentedControlLookTest, TheLightStylesShowDarkTitlesAndTheSelectionInTheAccent)
{
    probe::BuildBundle bundle;
    auto control = std::make_shared<SegmentedControl>(kSizes);
    control->setSelectedSegmentIndex(1);
    QImage pixels = probe::drawnOverWhite(*control);
    const Rect plainSegment = control->rectForSegment(0);
    // The samples lie 8 pixels, or 4 points, inside each segment's left edge, beside the titles.
    // Row 44 is 22 points down, half of the 44-point height.
    const QRgb plain = pixels.pixel(int(plainSegment.minX() * 2) + 8, 44);
    const QRgb selected = pixels.pixel(int(control->rectForSegment(1).minX() * 2) + 8, 44);
    EXPECT_GT(qGray(plain), 200) << "light look";
    EXPECT_GT(qBlue(selected), qRed(selected) + 100);

    bool darkInk = false;
    // Searches the unselected first segment for a dark title pixel, keeping 8 pixels away from its
    // sides so that a border or divider does not count.
    for (int y = 0; y < pixels.height() && !darkInk; ++y)
        for (int x = 8; x < int(plainSegment.maxX() * 2) - 8 && !darkInk; ++x)
            darkInk = qGray(pixels.pixel(x, y)) < 60;
    EXPECT_TRUE(darkInk);
}

} // namespace
