/*
 * Checks how a navigation controller fills its bar from the shown screen's navigation item and
 * lays the screen out around that bar. The numbers assume a 320 by 480 screen with the bar at y 20
 * to 64. Most changes are made on the item, the bar or the controller after the view exists, and
 * the tests then look for the effect in the view tree, through tags, frames and taps. Sliding the
 * bar needs wait(), since its hidden flag follows at the end of the animation.
 */
#include "tests/platform/ui/TouchTestFixture.h"
#include "tests/platform/ui/controllers/RecordingController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"

using controllertest::RecordingController;
using ui::BarButtonItem;
using ui::BarButtonItemStyle;
using ui::BarStyle;
using ui::NavigationController;
using ui::Rect;

namespace {

class NavigationControllerTest : public touchtest::TouchTestFixture {
protected:
    // Gives each screen a log of its own that no test here reads; what counts is the layout flag,
    // set before a navigation controller takes the screen.
    std::shared_ptr<RecordingController> makeScreen(bool fullScreen)
    {
        auto screen = std::make_shared<RecordingController>("screen", std::make_shared<std::vector<std::string>>());
        screen->setWantsFullScreenLayout(fullScreen);
        return screen;
    }
};

TEST_F(NavigationControllerTest, ACustomItemsSubviewsAreFoundByTagThroughTheBarInTheWindowsTree)
{
    auto screen = makeScreen(true);
    NavigationController navigation(screen);
    window_->addSubview(navigation.view());
    // The y of 20 is the row's own idea of its place; the bar overrides it, as the frame check
    // below shows.
    auto row = std::make_shared<ui::View>(Rect{{0, 20}, {320, 44}});
    row->setTag(-201);
    auto picker = std::make_shared<ui::Button>(Rect{{261, 0}, {32, 32}});
    picker->setTag(-12);
    row->addSubview(picker);

    screen->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(row));

    // The lookup succeeds just when the item's view really sits in the bar's subtree.
    EXPECT_EQ(navigation.navigationBar().viewWithTag(-12), picker.get());
    EXPECT_EQ(window_->viewWithTag(-201), row.get());
    EXPECT_EQ(row->frame(), (Rect{{0, 0}, {320, 44}})) << "a row as wide as the bar fills it";
    // A null target means window coordinates: the bar's y of 20 plus 0 for the row and 0 for the
    // picker, with x staying 261.
    EXPECT_EQ(picker->convertPointTo({0, 0}, nullptr), (ui::Point{261, 20}));

    // A new item replaces the old one in the bar.
    auto other = std::make_shared<ui::View>(Rect{{0, 0}, {320, 44}});
    screen->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(other));
    EXPECT_EQ(row->superview(), nullptr);
    EXPECT_EQ(navigation.navigationBar().viewWithTag(-12), nullptr);
}

TEST_F(NavigationControllerTest, TitledItemsAreButtonsAtTheSidesThatRunTheirActions)
{
    auto screen = makeScreen(false);
    NavigationController navigation(screen);
    navigation.navigationBar().setBarStyle(BarStyle::Black);
    window_->addSubview(navigation.view());
    int cancelled = 0, saved = 0;
    screen->setTitle("Edit note");
    screen->navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("Cancel", BarButtonItemStyle::Bordered, [&](BarButtonItem&) { ++cancelled; }));
    screen->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>("Save", BarButtonItemStyle::Bordered, [&](BarButtonItem&) { ++saved; }));
    const auto& bar = navigation.navigationBar();
    // Title, left button, right button, in that order. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(bar.subviews().size(), 3u);
    Rect left = bar.subviews()[1]->frame();
    Rect right = bar.subviews()[2]->frame();
    EXPECT_EQ(left.minX(), 5);
    // The same margin of 5 on both sides: 320 - 5 = 315.
    EXPECT_EQ(right.maxX(), 315);
    EXPECT_EQ(left.height(), 30);

    // The frames are relative to the bar, whose top lies at 20 in the window, so the taps add
    // that.
    tap({left.midX(), 20 + left.midY()});
    tap({right.midX(), 20 + right.midY()});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(saved, 1);
    auto* title = dynamic_cast<ui::Label*>(bar.subviews()[0].get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Edit note");
    // Half of 320, give or take a point.
    EXPECT_NEAR(title->frame().midX(), 160, 1);
}

// Without full-screen layout the screen starts at 20, and a visible opaque bar pushes it down by
// its 44 to 64. With full-screen layout it starts at 0 whatever the bar is like. The height is
// what remains of 480, for instance 480 - 64 = 416.
TEST_F(NavigationControllerTest, TheShownScreenLiesBelowAnOpaqueBarAndUnderATranslucentOrHiddenOne)
{
    const struct {
        bool fullScreen;
        BarStyle style;
        bool hidden;
        float top;
    } cases[] = {
        {false, BarStyle::Black, false, 64},
        {false, BarStyle::BlackTranslucent, false, 20},
        {false, BarStyle::Black, true, 20},
        {true, BarStyle::Black, false, 0},
        {true, BarStyle::BlackTranslucent, true, 0},
    };
    for (const auto& c : cases) {
        auto screen = makeScreen(c.fullScreen);
        NavigationController navigation(screen);
        // Style and hiding are settled before the view is first asked for, so this covers the
        // initial layout; a later change has its own test.
        navigation.navigationBar().setBarStyle(c.style);
        navigation.setNavigationBarHidden(c.hidden, false);
        navigation.view();
        EXPECT_EQ(screen->view()->frame(), (Rect{{0, c.top}, {320, 480 - c.top}})) << int(c.style) << c.hidden;
        // A hidden bar keeps its frame, so hiding shows in the flag alone.
        EXPECT_EQ(navigation.navigationBar().frame(), (Rect{{0, 20}, {320, 44}}));
        EXPECT_EQ(navigation.navigationBar().isHidden(), c.hidden);
    }
}

TEST_F(NavigationControllerTest, HidingTheBarWithAnimationSlidesItOutThenHidesIt)
{
    auto screen = makeScreen(true);
    NavigationController navigation(screen);
    window_->addSubview(navigation.view());
    auto& bar = navigation.navigationBar();

    navigation.setNavigationBarHidden(true, true);
    EXPECT_TRUE(navigation.isNavigationBarHidden());
    // The controller reports the new state at once, while the bar has to stay visible for the
    // slide to be seen.
    EXPECT_FALSE(bar.isHidden());
    wait(NavigationController::kBarAnimationDuration / 2);
    // At rest the centre is at 20 + 44 / 2 = 42, so a smaller y means the bar is moving up.
    EXPECT_LT(bar.presentation().center.y, 42);
    wait(NavigationController::kBarAnimationDuration);
    EXPECT_TRUE(bar.isHidden());
    // Once hidden, the bar is back in its resting place, ready to be shown again.
    EXPECT_EQ(bar.frame(), (Rect{{0, 20}, {320, 44}}));

    navigation.setNavigationBarHidden(false, true);
    EXPECT_FALSE(bar.isHidden());
    wait(NavigationController::kBarAnimationDuration + 0.05);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.frame(), (Rect{{0, 20}, {320, 44}}));
}

// Changes the item and the screen's title between touch down and touch up. The bar has to update
// the existing button, as a replacement would not have the finger that went down on the old one.
TEST_F(NavigationControllerTest, AnItemChangingUnderTheFingerKeepsItsButtonAndItsTap)
{
    auto screen = makeScreen(false);
    NavigationController navigation(screen);
    window_->addSubview(navigation.view());
    int saved = 0;
    auto save = std::make_shared<BarButtonItem>("Save", BarButtonItemStyle::Done, [&](BarButtonItem&) { ++saved; });
    save->setTag(7);
    screen->navigationItem().setRightBarButtonItem(save);
    auto* button = navigation.navigationBar().viewWithTag(7);
    ASSERT_NE(button, nullptr);
    // A point just inside the button, in window coordinates, taken before the item changes.
    ui::Point at = button->convertPointTo({10, 10}, nullptr);

    down(1, at);
    save->setEnabled(false);
    save->setEnabled(true);
    save->setTitle("Save all");
    screen->setTitle("Note");
    up(1, at);

    // Compares addresses: an equal-looking new button would fail.
    EXPECT_EQ(navigation.navigationBar().viewWithTag(7), button);
    EXPECT_EQ(saved, 1);
}

// The bar's style is changed directly on the bar, and the controller must still lay the screen out
// again, moving its top from 64 to 20.
TEST_F(NavigationControllerTest, TurningTheBarTranslucentLaterLaysTheScreenOutUnderIt)
{
    auto screen = makeScreen(false);
    NavigationController navigation(screen);
    navigation.navigationBar().setBarStyle(BarStyle::Black);
    window_->addSubview(navigation.view());
    EXPECT_EQ(screen->view()->frame().minY(), 64);

    navigation.navigationBar().setBarStyle(BarStyle::BlackTranslucent);
    EXPECT_EQ(screen->view()->frame().minY(), 20);
}

TEST_F(NavigationControllerTest, AControllerLetGoWhileItsBarSlidesLeavesTheBarToFinish)
{
    auto navigation = std::make_shared<NavigationController>(makeScreen(true));
    window_->addSubview(navigation->view());
    ui::NavigationBar* bar = &navigation->navigationBar();
    // Keeps the bar alone alive, so it can be examined after the controller and its view are let
    // go.
    auto keptBar = bar->shared_from_this();
    navigation->setNavigationBarHidden(true, true);
    navigation->view()->removeFromSuperview();
    navigation.reset();
    // The end of the slide must hide the bar without reaching for the controller, which is gone by
    // now.
    wait(NavigationController::kBarAnimationDuration + 0.05);
    EXPECT_TRUE(keptBar->isHidden());
}

} // namespace
