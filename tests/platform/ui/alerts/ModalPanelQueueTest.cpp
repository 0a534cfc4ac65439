/*
 * Shows several panels at once and checks that one at a time is on screen, that the next comes
 * when it has gone, and that they keep the order in which they were shown. Alerts and sheets share
 * a single queue, which the fixture resets around each test. Each test holds its panels in shared
 * pointers, so it can ask a waiting or dismissed one whether it is visible. Separate delegates
 * keep the calls of each alert apart.
 */
#include "platform/base/RunLoop.h"
#include "tests/platform/ui/alerts/PanelTestFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using paneltest::AlertDelegate;
using paneltest::Calls;
using paneltest::SheetDelegate;
using ui::ActionSheet;
using ui::AlertView;

namespace {

using Titles = std::vector<std::string>;

class ModalPanelQueueTest : public paneltest::PanelTestFixture {
protected:
    // The alert is given the delegate's address, so a test with a delegate of its own declares it
    // before the alerts.
    static std::shared_ptr<AlertView> alert(AlertDelegate& delegate, const std::string& title)
    {
        return std::make_shared<AlertView>(title, "", &delegate, "OK", Titles{});
    }

    AlertDelegate first;
    AlertDelegate second;
};

TEST_F(ModalPanelQueueTest, ASecondAlertWaitsUntilTheFirstHasGone)
{
    auto one = alert(first, "One");
    auto two = alert(second, "Two");
    one->show();
    two->show();
    wait(kAlertFade);
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    // The main window and the first alert's; the waiting alert adds no window.
    EXPECT_EQ(ui::Application::shared().windows().size(), 2u);

    tapButton(*one, 0);
    // 0.19 and then 0.21 seconds into the fade, so the second alert is seen to appear just as the
    // first one ends.
    wait(kAlertFade - 0.01);
    EXPECT_FALSE(two->isVisible());
    wait(0.02);
    EXPECT_EQ(first.calls, (Calls{"clicked 0", "will 0", "did 0"}));
    EXPECT_TRUE(two->isVisible());
    EXPECT_EQ(two->window(), keyWindow());
    EXPECT_EQ(ui::Application::shared().windows().size(), 2u);

    // Lets the second alert fade in, which began only when the first had gone.
    wait(kAlertFade);
    tapButton(*two, 0);
    wait(kAlertFade);
    EXPECT_EQ(second.calls, (Calls{"clicked 0", "will 0", "did 0"}));
    EXPECT_EQ(keyWindow(), window_.get());
}

TEST_F(ModalPanelQueueTest, ASheetWaitsForTheAlertOnScreen)
{
    SheetDelegate sheetDelegate;
    auto shownAlert = alert(first, "One");
    auto sheet = std::make_shared<ActionSheet>("", &sheetDelegate, "Cancel", "Delete", Titles{});
    shownAlert->show();
    sheet->showInView(*window_);
    wait(kAlertFade);
    EXPECT_FALSE(sheet->isVisible());

    shownAlert->dismissWithClickedButtonIndex(0, true);
    wait(kAlertFade);
    // Visible once the alert's fade is over, but only at the start of its own slide; its place is
    // checked after kSheetSlide more.
    EXPECT_TRUE(sheet->isVisible());
    wait(kSheetSlide);
    EXPECT_EQ(sheet->frame().maxY(), 480);
}

TEST_F(ModalPanelQueueTest, PanelsShownWhileOthersWaitComeInTheOrderTheyWereShown)
{
    AlertDelegate third;
    auto one = alert(first, "One");
    auto two = alert(second, "Two");
    auto three = alert(third, "Three");
    // Runs inside the first alert's last call, when the screen is about to be free and "Two" is
    // already waiting. "Three" must line up behind it and not take the free place.
    first.onDidDismiss = [&](AlertView&, int) { three->show(); };
    one->show();
    two->show();
    // Without animation the next panel is up when the call returns, so no wait is needed.
    one->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(two->isVisible());
    EXPECT_FALSE(three->isVisible());
    two->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(three->isVisible());
}

TEST_F(ModalPanelQueueTest, AWaitingAlertDismissedInCodeNeverAppears)
{
    auto one = alert(first, "One");
    auto two = alert(second, "Two");
    one->show();
    two->show();
    two->dismissWithClickedButtonIndex(0, true);
    // Animation was asked for, but an alert that isn't on screen has nothing to fade, so both
    // calls come at once.
    EXPECT_EQ(second.calls, (Calls{"will 0", "did 0"}));

    one->dismissWithClickedButtonIndex(0, true);
    wait(kAlertFade);
    // The first alert's end is when a forgotten queue entry would come up.
    EXPECT_FALSE(two->isVisible());
    EXPECT_EQ(keyWindow(), window_.get());
    EXPECT_EQ(ui::ModalPanelQueue::shared().waitingCount(), 0u);
}

TEST_F(ModalPanelQueueTest, ADismissedAlertCanBeShownAgain)
{
    auto again = alert(first, "Again");
    again->show();
    wait(kAlertFade);
    again->dismissWithClickedButtonIndex(0, true);
    wait(kAlertFade);
    again->show();
    wait(kAlertFade);
    EXPECT_TRUE(again->isVisible());
    // The fade out left the alert transparent, so a second showing has to bring it all the way
    // back.
    EXPECT_FLOAT_EQ(again->presentation().alpha, 1);
    press(ui::Key::Return);
    wait(kAlertFade);
    // The first round was dismissed in code and has no click; the second was closed by Return and
    // has one.
    EXPECT_EQ(first.calls, (Calls{"will 0", "did 0", "clicked 0", "will 0", "did 0"}));
}

TEST_F(ModalPanelQueueTest, AnApplicationResetForgetsTheAlertOnScreenAndTheWaitingOnesSilently)
{
    AlertDelegate waitingDelegate;
    auto leftBehind = alert(first, "Left behind");
    auto waiting = alert(waitingDelegate, "Waiting");
    leftBehind->show();
    waiting->show();
    wait(kAlertFade);
    base::RunLoop::main().reset();
    ui::Application::shared().reset();
    // Puts the main window back after the reset, so that there is a key window to return to when
    // the next alert closes.
    window_->makeKeyAndVisible();
    EXPECT_EQ(ui::ModalPanelQueue::shared().waitingCount(), 0u);
    EXPECT_FALSE(leftBehind->isVisible());
    EXPECT_EQ(leftBehind->window(), nullptr);

    auto next = alert(second, "Next");
    next->show();
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->window(), keyWindow());
    next->dismissWithClickedButtonIndex(0, false);
    // Closing a panel brings up the next one waiting, so this would show "Waiting" if the reset
    // had left it in the queue.
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(keyWindow(), window_.get());
    // Neither delegate hears "will" or "did": a reset is no dismissal.
    EXPECT_TRUE(first.calls.empty());
    EXPECT_TRUE(waitingDelegate.calls.empty());
}

} // namespace
