/*
 * Tests the spinning indicator on three sides: its size and hidden state, the timer that turns it,
 * and the pixels it draws. The timer tests ask the main run loop for its next date, so a pending
 * date stands for a turning indicator and none for an idle one. Turning needs the indicator to be
 * animating, in a window and not hidden, and the tests take these conditions away one by one. Time
 * moves through wait(), in steps of a twelfth of a second.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

using ui::ActivityIndicatorView;
using ui::ActivityIndicatorViewStyle;
using ui::Rect;
using ui::Size;

namespace {

// Empty when the main run loop has no timer waiting. It covers the whole loop, so it speaks for
// the indicator as long as the test starts no other timer.
std::optional<double> nextTimerDate()
{
    return base::RunLoop::main().nextTimerDate();
}

// The spoke drawn darkest, found at the middle of each spoke's place (a gray indicator over white).
int darkestSpoke(ActivityIndicatorView& indicator)
{
    QImage pixels = probe::drawnOverWhite(indicator);
    // The picture has two pixels to a point, so a 20-point indicator is 40 pixels wide and is
    // sampled 14.8 pixels from its middle.
    const float side = indicator.bounds().width() * 2;
    const float radius = side * 0.37f;
    int darkest = -1;
    int darkestGray = 256;
    for (int spoke = 0; spoke < ActivityIndicatorView::spokeCount; ++spoke) {
        // Angle 0 is the top and angles grow clockwise, hence sine for x and minus cosine for y.
        // Of twelve spokes, number 3 is a quarter turn: x = 20 + 14.8, cut to 34, and y = 20.
        const float angle = 2 * std::numbers::pi_v<float> * float(spoke) / ActivityIndicatorView::spokeCount;
        const int x = int(side / 2 + radius * std::sin(angle));
        const int y = int(side / 2 - radius * std::cos(angle));
        const int gray = qGray(pixels.pixel(x, y));
        // Starting from 256, above the highest gray of 255, the first spoke is taken in any case;
        // on a tie the lower number stays.
        if (gray < darkestGray) {
            darkestGray = gray;
            darkest = spoke;
        }
    }
    return darkest;
}

// A gray indicator in the window, on the virtual clock.
class ActivityIndicatorTest : public touchtest::TouchTestFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, so the indicator is made with the test clock already in
        // place.
        TouchTestFixture::SetUp();
        made = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
        made->setCenter({160, 240});
    }

    // Not yet in a window; tests add it themselves, as being outside one is a case of its own.
    std::shared_ptr<ActivityIndicatorView> made;
};

TEST(ActivityIndicatorSizeTest, TakesTheNaturalSizeOfItsStyle)
{
    const struct {
        ActivityIndicatorViewStyle style;
        Size expected;
    } cases[] = {
        {ActivityIndicatorViewStyle::WhiteLarge, {37, 37}},
        {ActivityIndicatorViewStyle::White, {20, 20}},
        {ActivityIndicatorViewStyle::Gray, {20, 20}},
    };
    for (const auto& c : cases) {
        auto indicator = std::make_shared<ActivityIndicatorView>(c.style);
        EXPECT_EQ(indicator->frame(), (Rect{{0, 0}, c.expected}));
        // A frame of the wrong size away from the origin shows that sizeToFit changes the size and
        // keeps the origin.
        indicator->setFrame({{50, 50}, {100, 80}});
        indicator->sizeToFit();
        EXPECT_EQ(indicator->frame(), (Rect{{50, 50}, c.expected}));
    }
    auto indicator = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    indicator->setActivityIndicatorViewStyle(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(indicator->frame().size, (Size{20, 20})) << "the frame stays until sizeToFit";
    indicator->sizeToFit();
    EXPECT_EQ(indicator->frame().size, (Size{37, 37}));
}

TEST(ActivityIndicatorSizeTest, IsHiddenWhileStoppedUnlessToldOtherwise)
{
    ActivityIndicatorView indicator;
    EXPECT_TRUE(indicator.hidesWhenStopped());
    EXPECT_TRUE(indicator.isHidden());
    EXPECT_FALSE(indicator.isAnimating());
    indicator.startAnimating();
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_FALSE(indicator.isHidden());
    indicator.stopAnimating();
    EXPECT_TRUE(indicator.isHidden());

    // The setting acts on an indicator that is already stopped: it appears at once here and
    // vanishes again when the setting is turned back on below.
    indicator.setHidesWhenStopped(false);
    EXPECT_FALSE(indicator.isHidden());
    indicator.startAnimating();
    indicator.stopAnimating();
    EXPECT_FALSE(indicator.isHidden());
    indicator.setHidesWhenStopped(true);
    EXPECT_TRUE(indicator.isHidden());
}

TEST_F(ActivityIndicatorTest, TurnsOneSpokeEachTwelfthOfASecondAndRedrawsOnlyItself)
{
    auto* indicator = add(made);
    indicator->startAnimating();
    EXPECT_EQ(indicator->leadingSpoke(), 0);
    EXPECT_EQ(darkestSpoke(*indicator), 0);
    // Drops the damage left by adding and starting, so the region read after the next step comes
    // from that step alone.
    window_->takeDirtyRegion();

    wait(1.0 / 12);
    EXPECT_EQ(indicator->leadingSpoke(), 1);
    EXPECT_EQ(darkestSpoke(*indicator), 1) << "clockwise from the top";
    EXPECT_EQ(window_->takeDirtyRegion().boundingBox(), indicator->frame());

    wait(0.5);
    // Half a second is six steps: 1 + 6 = 7.
    EXPECT_EQ(indicator->leadingSpoke(), 7);
    EXPECT_EQ(darkestSpoke(*indicator), 7);
    wait(5.0 / 12);
    // Five more steps make 12, which wraps to 0.
    EXPECT_EQ(indicator->leadingSpoke(), 0) << "once round";

    indicator->stopAnimating();
    wait(1);
    // A stopped indicator keeps its spoke however much time passes.
    EXPECT_EQ(indicator->leadingSpoke(), 0);
}

TEST_F(ActivityIndicatorTest, HasATimerOnlyWhileAnimatingInAWindow)
{
    made->startAnimating();
    EXPECT_EQ(nextTimerDate(), std::nullopt) << "animating outside a window";

    auto* indicator = add(made);
    ASSERT_NE(nextTimerDate(), std::nullopt);
    // The first step is due a full twelfth after the indicator enters the window, not at once.
    EXPECT_DOUBLE_EQ(*nextTimerDate(), clock_->now() + 1.0 / 12);

    auto keep = indicator->shared_from_this();
    indicator->removeFromSuperview();
    EXPECT_EQ(nextTimerDate(), std::nullopt) << "taken out of the window";
    // Leaving the window takes the timer but not the animating state, which is what lets the
    // indicator resume by itself later.
    EXPECT_TRUE(indicator->isAnimating());
    wait(1);
    EXPECT_EQ(indicator->leadingSpoke(), 0);

    // A parent coming into the window brings it back too.
    auto parent = std::make_shared<ui::View>(Rect{{0, 0}, {320, 480}});
    parent->addSubview(keep);
    // Having a parent is not enough; the parent is still outside the window.
    EXPECT_EQ(nextTimerDate(), std::nullopt);
    add(parent);
    EXPECT_NE(nextTimerDate(), std::nullopt);
    wait(1.0 / 12);
    EXPECT_EQ(indicator->leadingSpoke(), 1);

    indicator->stopAnimating();
    EXPECT_EQ(nextTimerDate(), std::nullopt) << "stopped";
    indicator->startAnimating();
    EXPECT_NE(nextTimerDate(), std::nullopt);
    keep.reset();
    parent.reset();
    // The parent was added last, so it is the window's last subview.
    window_->subviews().back()->removeFromSuperview();
    EXPECT_EQ(nextTimerDate(), std::nullopt) << "gone with its parent";
}

// Hiding is noticed by the next step, which turns nothing and leaves no timer; the host drawing
// the indicator once it shows again sets it turning.
TEST_F(ActivityIndicatorTest, TurnsNeitherHiddenNorUnderAHiddenParent)
{
    ui::ScreenRenderer renderer(ui::Screen::doubleDensityPhone());
    auto* parent = add(std::make_shared<ui::View>(Rect{{0, 0}, {320, 480}}));
    auto* indicator = add(made, parent);
    indicator->startAnimating();
    renderer.renderFrame(clock_->now());

    // Hides the parent first and then the indicator itself, as the indicator's own flag stays
    // unset in the first case.
    for (ui::View* hidden : {static_cast<ui::View*>(parent), static_cast<ui::View*>(indicator)}) {
        // The count carries over from the first round, so the expectations are relative to it.
        const int spoke = indicator->leadingSpoke();
        hidden->setHidden(true);
        window_->takeDirtyRegion();
        // Long enough for a step to come due, find the indicator hidden and leave no new timer.
        wait(1);
        EXPECT_EQ(indicator->leadingSpoke(), spoke) << hidden->className();
        EXPECT_EQ(nextTimerDate(), std::nullopt) << hidden->className();
        EXPECT_TRUE(window_->takeDirtyRegion().isEmpty()) << "nothing redrawn while hidden";

        hidden->setHidden(false);
        // Showing the view again is followed by a drawn frame, since it is the drawing that starts
        // the timer.
        renderer.renderFrame(clock_->now());
        ASSERT_NE(nextTimerDate(), std::nullopt) << hidden->className();
        wait(1.0 / 12);
        // The remainder takes the last spoke back to 0.
        EXPECT_EQ(indicator->leadingSpoke(), (spoke + 1) % ActivityIndicatorView::spokeCount);
    }
}

// Being in a window does not start a timer by itself, and stopping an indicator that was not
// started changes nothing.
TEST_F(ActivityIndicatorTest, AStoppedIndicatorInAWindowHasNoTimer)
{
    auto* indicator = add(made);
    EXPECT_EQ(nextTimerDate(), std::nullopt);
    indicator->stopAnimating();
    EXPECT_EQ(nextTimerDate(), std::nullopt);
}

TEST_F(ActivityIndicatorTest, TheWhiteStylesDrawWhiteSpokes)
{
    auto indicator = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    indicator->startAnimating();
    ui::ImageContext picture(indicator->bounds().size, true, 2);
    // Black behind the spokes makes white stand out and lets an undrawn place read as 0.
    picture.context().fillRect(indicator->bounds(), ui::Color::black());
    indicator->renderInContext(picture.context());
    QImage pixels = picture.image().pixels().image;
    // The leading spoke at the top, white and full.
    EXPECT_GT(qGray(pixels.pixel(37, 8)), 240);
    // Equal red and blue rule out a tint that the gray value alone would miss.
    EXPECT_EQ(qRed(pixels.pixel(37, 8)), qBlue(pixels.pixel(37, 8)));
    // At two pixels to a point the 37-point picture is 74 pixels wide, so its middle is at 37.
    EXPECT_EQ(qGray(pixels.pixel(37, 37)), 0) << "an empty centre";
}

} // namespace
