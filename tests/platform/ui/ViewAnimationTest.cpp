/*
 * Checks that a change made inside an animation block sets the view's own property at once, while
 * presentation() moves towards it as time passes. The tests start an animation, move a virtual
 * clock on through the run loop and read both sides, so positions can be worked out in advance.
 */
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ui::Point;
using ui::Rect;
using ui::View;
using ui::ViewAnimation;

namespace {

class ViewAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base::RunLoop::main().reset();
        base::Clock::setCurrent(clock_);
        // The frame puts the centre at (5, 5); moving it to the origin makes later x values read
        // as the distance covered.
        view_->setCenter({0, 0});
    }
    void TearDown() override
    {
        // Animating views, the run loop and the current clock are shared beyond one test, so they
        // are put back before the next.
        ui::AnimatingViews::clear();
        base::RunLoop::main().reset();
        base::Clock::setCurrent(nullptr);
    }

    void advance(double seconds) { base::RunLoop::main().advance(*clock_, seconds); }

    // Moves the centre to x over a second along a straight line, so positions read as fractions.
    void moveLinearly(float x)
    {
        // The duration and curve are set inside the open block, ahead of the change they are meant
        // for.
        ViewAnimation::begin();
        ViewAnimation::setDuration(1);
        ViewAnimation::setCurve(ui::AnimationCurve::Linear);
        view_->setCenter({x, 0});
        ViewAnimation::commit();
    }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>();
    std::shared_ptr<View> view_ = std::make_shared<View>(Rect{{0, 0}, {10, 10}});
};

} // namespace

TEST_F(ViewAnimationTest, TheModelChangesAtOnceWhileTheDrawingMovesOverTheDuration)
{
    ViewAnimation::animate(1, [&] {
        view_->setCenter({100, 0});
        view_->setAlpha(0);
        view_->setBounds({{0, 0}, {30, 10}});
    });

    EXPECT_EQ(view_->center(), (Point{100, 0}));
    EXPECT_EQ(view_->alpha(), 0);
    EXPECT_EQ(view_->presentation().center, (Point{0, 0}));
    EXPECT_EQ(view_->presentation().alpha, 1);

    advance(0.5); // halfway along the symmetric ease-in-out curve is halfway along the way
    auto halfway = view_->presentation();
    EXPECT_NEAR(halfway.center.x, 50, 0.01);
    EXPECT_NEAR(halfway.alpha, 0.5, 0.001);
    // The width goes from 10 to 30, so halfway is 20.
    EXPECT_NEAR(halfway.bounds.width(), 20, 0.01);

    advance(0.5);
    EXPECT_FALSE(view_->finishEndedAnimations(clock_->now()));
    EXPECT_EQ(view_->presentation().center, (Point{100, 0}));
}

TEST_F(ViewAnimationTest, DidStopComesOnceTheDurationHasPassedAndNotBefore)
{
    std::vector<bool> stops;
    ViewAnimation::animate(0.3, [&] { view_->setCenter({100, 0}); }, [&](bool finished) { stops.push_back(finished); });
    EXPECT_TRUE(stops.empty());

    // One millisecond short of the end nothing is reported; the next one brings the call, and a
    // further second does not repeat it.
    advance(0.299);
    EXPECT_TRUE(stops.empty());
    advance(0.001);
    EXPECT_EQ(stops, std::vector<bool>{true});
    advance(1);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(ViewAnimationTest, AChangeOutsideABlockShowsAtOnceAndStopsTheAnimation)
{
    moveLinearly(100);
    advance(0.25);

    // The drawing is at 25 by now; it has to jump to 200 instead of finishing its way to 100.
    view_->setCenter({200, 0});

    EXPECT_EQ(view_->presentation().center, (Point{200, 0}));
    EXPECT_FALSE(view_->isAnimating());
}

TEST_F(ViewAnimationTest, AnAnimationStartsFromWhereTheRunningOneHadGotTo)
{
    moveLinearly(100);
    advance(0.5);

    // The model already says 100 but the drawing is at 50. The way back starts from the 50, so
    // half of the new second later it is at 25, not 50.
    moveLinearly(0);

    EXPECT_NEAR(view_->presentation().center.x, 50, 0.01);
    advance(0.5);
    EXPECT_NEAR(view_->presentation().center.x, 25, 0.01);
    advance(0.5);
    EXPECT_EQ(view_->presentation().center, (Point{0, 0}));
}
