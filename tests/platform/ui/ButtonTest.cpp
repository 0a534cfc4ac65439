/*
 * Drives a button with touches sent through a window and checks the control events it sends, then
 * its titles and its drawn pixels. The fixture listens to each event bit separately and logs them
 * in order, so tests can check both sequence and count. The drawing tests use buttons of their own
 * outside the window, rendered to an image at two pixels per point.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/DrawingProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using ui::Button;
using ui::Point;
using ui::Rect;
using ui::TouchInput;
using ui::TouchPhase;

namespace {

constexpr unsigned kUpInside = ui::ControlEventTouchUpInside;
constexpr unsigned kUpOutside = ui::ControlEventTouchUpOutside;

// A button of 100 x 40 points at (100, 100) in a window, recording each event it sends.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<ui::Window>(Rect{{0, 0}, {320, 480}});
        button = std::make_shared<Button>(Rect{{100, 100}, {100, 40}});
        window->addSubview(button);
        // One listener for each of 13 event bits, each logging its own bit. An action sent for a
        // combined mask thus shows up as separate entries that count() can find.
        for (unsigned bit = 0; bit < 13; ++bit)
            button->addTarget(this, [this, bit](ui::Control&) { events.push_back(1u << bit); }, 1u << bit);
    }

    // The same touch identifier makes successive calls one finger's gesture, and each call is
    // stamped 0.1 later than the one before.
    void touch(TouchPhase phase, Point at) { window->sendTouches({TouchInput{1, phase, at}}, time += 0.1); }

    int count(unsigned event) const { return int(std::count(events.begin(), events.end(), event)); }

    probe::BuildBundle bundle;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Button> button;
    std::vector<unsigned> events;
    double time = 0;
};

TEST_F(ButtonTest, ATapSendsTouchDownThenOneTouchUpInside)
{
    touch(TouchPhase::Began, {150, 120});
    EXPECT_TRUE(button->isHighlighted());
    touch(TouchPhase::Ended, {150, 120});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(events, (std::vector<unsigned>{ui::ControlEventTouchDown, kUpInside}));
}

TEST_F(ButtonTest, ReleaseCountsAsInsideWithinSeventyPointsOfTheBounds)
{
    // The margin is measured from the nearest edge. Releases at x 260 and y 205 lie 60 and 65
    // points out and count as inside; x 275 and y 215 both lie 75 points out and do not. The
    // highlight follows the same limit while the finger moves.
    struct Case {
        Point release;
        unsigned expected;
        bool highlightedBeforeRelease;
    };
    // The button spans x 100..200 and y 100..140.
    for (Case c : {Case{{260, 120}, kUpInside, true}, Case{{150, 205}, kUpInside, true},
                   Case{{275, 120}, kUpOutside, false}, Case{{150, 215}, kUpOutside, false}}) {
        events.clear();
        touch(TouchPhase::Began, {150, 120});
        touch(TouchPhase::Moved, c.release);
        EXPECT_EQ(button->isHighlighted(), c.highlightedBeforeRelease) << c.release.x << "," << c.release.y;
        touch(TouchPhase::Ended, c.release);
        EXPECT_EQ(count(c.expected), 1) << c.release.x << "," << c.release.y;
        // The opposite event must be absent, since a release sends one or the other and not both.
        EXPECT_EQ(count(c.expected == kUpInside ? kUpOutside : kUpInside), 0);
    }
}

TEST_F(ButtonTest, DraggingOutAndBackReportsExitAndEnter)
{
    touch(TouchPhase::Began, {150, 120});
    // This point is 100 points right of the button and 160 below it, well past the margin. A move
    // that crosses the limit sends two events: this one exit and outside, the next only outside,
    // and the last enter and inside. That gives one exit, two outside, one enter and one inside.
    touch(TouchPhase::Moved, {300, 300});
    touch(TouchPhase::Moved, {310, 300});
    touch(TouchPhase::Moved, {150, 120});
    EXPECT_EQ(count(ui::ControlEventTouchDragExit), 1);
    EXPECT_EQ(count(ui::ControlEventTouchDragOutside), 2);
    EXPECT_EQ(count(ui::ControlEventTouchDragEnter), 1);
    EXPECT_EQ(count(ui::ControlEventTouchDragInside), 1);
    // The finger is back over the button, yet a cancelled touch must not count as a tap.
    touch(TouchPhase::Cancelled, {150, 120});
    EXPECT_EQ(count(ui::ControlEventTouchCancel), 1);
    EXPECT_EQ(count(kUpInside), 0);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, RemovingTargetsStopsTheirActions)
{
    int other = 0;
    int otherCalls = 0;
    button->addTarget(&other, [&](ui::Control&) { ++otherCalls; }, kUpInside | ui::ControlEventValueChanged);
    // Only one of the target's two events is removed. The combined send below then reaches it
    // once, through the value change, while the fixture's own listener still hears the touch up.
    button->removeTarget(&other, kUpInside);
    button->sendActionsForControlEvents(kUpInside | ui::ControlEventValueChanged);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(count(kUpInside), 1);

    events.clear();
    // A null target stands for every target, so with all events this clears the fixture's
    // listeners as well.
    button->removeTarget(nullptr, ui::ControlEventAllEvents);
    touch(TouchPhase::Began, {150, 120});
    touch(TouchPhase::Ended, {150, 120});
    button->sendActionsForControlEvents(ui::ControlEventAllEvents);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(otherCalls, 1);
}

TEST_F(ButtonTest, TouchesReachItThroughALabelButNotWhenDisabled)
{
    // The label covers the button exactly and is added after it, so it lies on top; the touch has
    // to pass through it.
    auto label = std::make_shared<ui::Label>(Rect{{100, 100}, {100, 40}});
    label->setText("Save");
    window->addSubview(label);
    touch(TouchPhase::Began, {150, 120});
    touch(TouchPhase::Ended, {150, 120});
    EXPECT_EQ(count(kUpInside), 1);

    button->setEnabled(false);
    touch(TouchPhase::Began, {150, 120});
    touch(TouchPhase::Ended, {150, 120});
    // Still the 1 from the first tap: the disabled button added nothing.
    EXPECT_EQ(count(kUpInside), 1);
}

TEST_F(ButtonTest, TitlesAndPicturesFallBackToTheNormalState)
{
    button->setTitle("Save");
    button->setTitle("Saving", ui::ControlStateHighlighted);
    media::Image picture = probe::filledPicture(4, 4, Qt::blue);
    picture.setSource("save.png");
    button->setImage(picture);
    EXPECT_EQ(button->displayedText(), "Save");
    EXPECT_EQ(button->pictureDescription(), "save.png");
    button->setHighlighted(true);
    EXPECT_EQ(button->displayedText(), "Saving");
    // No picture was set for the highlighted state, so the normal one is used although the title
    // has changed.
    EXPECT_EQ(button->pictureDescription(), "save.png");
    // The button is now highlighted and selected at once. That combination has no title of its
    // own, and it falls back to the normal title, not to the highlighted one.
    button->setSelected(true);
    EXPECT_EQ(button->displayedText(), "Save");
    // Without the normal title there is nothing left to fall back on, so the text is empty.
    button->setTitle(std::nullopt);
    EXPECT_EQ(button->displayedText(), "");
}

TEST_F(ButtonTest, DrawsBackgroundStretchedPictureCentredAndTheHighlightLooks)
{
    // 40 x 20 points at scale 2: a red background, a blue picture of 10 x 10 points in the middle.
    Button drawn(Rect{{0, 0}, {40, 20}});
    drawn.setBackgroundImage(probe::filledPicture(4, 4, Qt::red));
    drawn.setImage(probe::filledPicture(20, 20, Qt::blue, 2));
    // The image is 80 x 40 pixels. The picture is 20 pixels wide at scale 2, so it covers 10
    // points, from 15 to 25 across, which is pixel columns 30 to 49. Columns 29 and 50 must
    // therefore still show the red background.
    QImage normal = probe::drawnOverWhite(drawn);
    EXPECT_EQ(normal.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(normal.pixel(79, 39), QColor(Qt::red).rgb());
    EXPECT_EQ(normal.pixel(40, 20), QColor(Qt::blue).rgb());
    EXPECT_EQ(normal.pixel(30, 20), QColor(Qt::blue).rgb());
    EXPECT_EQ(normal.pixel(29, 20), QColor(Qt::red).rgb());
    EXPECT_EQ(normal.pixel(50, 20), QColor(Qt::red).rgb());

    drawn.setHighlighted(true);
    QImage darkened = probe::drawnOverWhite(drawn);
    // Highlighting darkens the picture and the background alike, so both lose strength in their
    // own colour.
    EXPECT_LT(QColor(darkened.pixel(40, 20)).blue(), 200);
    EXPECT_LT(QColor(darkened.pixel(0, 0)).red(), 200);
    drawn.setAdjustsImageWhenHighlighted(false);
    // The button is still highlighted here; with the adjustment off, the picture keeps its exact
    // colour.
    EXPECT_EQ(probe::drawnOverWhite(drawn).pixel(40, 20), QColor(Qt::blue).rgb());

    drawn.setShowsTouchWhenHighlighted(true);
    // The glow lightens the blue pixel by adding red while blue stays full. It depends on the
    // highlight, so clearing that below brings back plain blue.
    QColor glowing = probe::drawnOverWhite(drawn).pixelColor(40, 20);
    EXPECT_GT(glowing.red(), 150);
    EXPECT_EQ(glowing.blue(), 255);
    drawn.setHighlighted(false);
    EXPECT_EQ(probe::drawnOverWhite(drawn).pixel(40, 20), QColor(Qt::blue).rgb());
}

// A download button: a stretched background picture with a title in the font asked for, centred.
TEST_F(ButtonTest, ATitleInAChosenFontSitsCentredOnTheBackgroundPicture)
{
    // Returns the box around the title's pixels. White text has full green and the red background
    // has none, so a green value above 60 picks out the letters with most of their softened edges.
    auto inkOf = [](float pointSize) {
        Button drawn(Rect{{0, 0}, {80, 30}});
        drawn.setBackgroundImage(probe::filledPicture(8, 8, Qt::red));
        drawn.setTitle("Download");
        drawn.setTitleColor(ui::Color::white());
        drawn.setTitleFont(ui::Font::boldSystemFontOfSize(pointSize));
        QImage pixels = probe::drawnOverWhite(drawn);
        QRect ink;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (QColor(pixels.pixel(x, y)).green() > 60)
                    ink = ink.united(QRect(x, y, 1, 1));
        return ink;
    };
    QRect small = inkOf(10), large = inkOf(13);
    ASSERT_FALSE(small.isEmpty());
    // The image is 160 x 60 pixels and QRect's right and bottom are inclusive, so the far margins
    // are 159 minus right and 59 minus bottom. Centred text makes the opposite margins nearly
    // equal.
    EXPECT_LE(std::abs(small.left() - (159 - small.right())), 2) << "centred across";
    EXPECT_LE(std::abs(small.top() - (59 - small.bottom())), 6) << "centred down (descenders aside)";
    // Going from 10 to 13 points should widen the text about 1.3 times; asking for 1.2 leaves room
    // for rounding of the glyphs.
    EXPECT_GT(large.width(), small.width() * 1.2);
    EXPECT_GT(large.height(), small.height());
}

} // namespace
