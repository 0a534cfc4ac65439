/*
 * Checks the life of a controller's root view: made on first need, given up on a memory warning
 * when off screen, and made again later. It also covers the responder chain, the default
 * orientations and the title shared with the navigation item.
 */
#include "tests/platform/ui/TouchTestFixture.h"
#include "tests/platform/ui/controllers/RecordingController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"

using controllertest::RecordingController;
using ui::InterfaceOrientation;
using ui::NavigationController;

namespace {

using ViewControllerTest = touchtest::TouchTestFixture;
using Log = std::vector<std::string>;

TEST_F(ViewControllerTest, TheRootViewIsMadeOnFirstNeedAndLeadsTouchesToItsController)
{
    auto log = std::make_shared<Log>();
    auto plain = std::make_shared<ui::ViewController>();
    EXPECT_FALSE(plain->isViewLoaded());
    auto view = plain->view();
    EXPECT_TRUE(plain->isViewLoaded());
    EXPECT_EQ(view->frame(), ui::Screen::mainScreen().bounds());
    // A second call returns the same view and does not load again.
    EXPECT_EQ(plain->view(), view);
    EXPECT_EQ(view->nextResponder(), plain.get());

    window_->addSubview(view);
    // The chain runs from the view to its controller and on to the view's superview, here the
    // window.
    EXPECT_EQ(plain->nextResponder(), window_.get());
}

TEST_F(ViewControllerTest, AMemoryWarningGivesUpOnlyRootViewsThatNoScreenShows)
{
    auto log = std::make_shared<Log>();
    auto covered = std::make_shared<RecordingController>("covered", log);
    auto navigation = std::make_shared<NavigationController>(covered);
    auto shown = std::make_shared<RecordingController>("shown", log);
    window_->addSubview(shown->view());
    navigation->view(); // made, then covered: on no screen
    EXPECT_EQ(covered->loads, 1);

    ui::Application::shared().receiveMemoryWarning();

    // The shown screen has a view in the window, so no unload is logged for it; the navigation
    // controller gives up its own view as well.
    EXPECT_EQ(*log, (Log{"covered.unload"}));
    EXPECT_FALSE(covered->isViewLoaded());
    EXPECT_FALSE(navigation->isViewLoaded());
    EXPECT_TRUE(shown->isViewLoaded());

    // Needed again: made again, inside a new navigation view, under the same bar.
    window_->addSubview(navigation->view());
    // One load before the warning and one after.
    EXPECT_EQ(covered->loads, 2);
    EXPECT_EQ(covered->view()->superview(), navigation->view().get());
    // The bar belongs to the controller and survives its view, so it has to be moved into the new
    // one.
    EXPECT_EQ(navigation->navigationBar().superview(), navigation->view().get());
}

TEST_F(ViewControllerTest, ScreensStayUprightUnlessTheySayOtherwise)
{
    auto log = std::make_shared<Log>();
    // RecordingController does not override the rotation answer, so this tests the default through
    // a container.
    NavigationController navigation(std::make_shared<RecordingController>("screen", log));
    for (auto orientation : {InterfaceOrientation::PortraitUpsideDown, InterfaceOrientation::LandscapeLeft,
                             InterfaceOrientation::LandscapeRight})
        EXPECT_FALSE(navigation.shouldAutorotateToInterfaceOrientation(orientation));
    EXPECT_TRUE(navigation.shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait));
}

// The title is stored once: setting it on the controller is enough for the bar to find it through
// the item.
TEST_F(ViewControllerTest, ATitleIsTheNavigationItemsTitle)
{
    ui::ViewController screen;
    screen.setTitle("Backgrounds");
    EXPECT_EQ(screen.navigationItem().title(), "Backgrounds");
}

} // namespace
