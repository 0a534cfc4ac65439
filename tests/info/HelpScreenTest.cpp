// The Help screen: the content server's help page in a web view, a new screen each time.

#include "info/HelpViewController.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/web/WebView.h"
#include "tests/info/InfoScreenFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHelpPage = "pindrel/help/iphone/help_main.php";

class HelpScreen : public infotest::InfoScreenFixture {
protected:
    std::shared_ptr<HelpViewController> open()
    {
        auto screen = std::make_shared<HelpViewController>();
        present(screen);
        return screen;
    }
    // The "done" button of the bar, as a person taps it.
    void tapDone()
    {
        ui::View* done = person().findVisibleView("Done");
        ASSERT_NE(done, nullptr);
        person().tapView(*done);
        waitForTransition();
    }
};

TEST_F(HelpScreen, EachOpeningIsANewScreenThatLoadsThePageAfresh)
{
    writeContent(kHelpPage, "<html><body><h1>Pindrel Help</h1><p>Swipe to choose.</p></body></html>");
    std::vector<std::shared_ptr<HelpViewController>> screens;
    for (int opening = 1; opening <= 2; ++opening) {
        auto screen = std::make_shared<HelpViewController>();
        // Nothing of the answer can have been taken before the run loop runs.
        present(screen, false);
        EXPECT_EQ(screen->title(), "Help");
        EXPECT_TRUE(screen->webView()->isLoading());
        EXPECT_TRUE(screen->spinner()->isAnimating());
        waitForTransition();
        ASSERT_TRUE(waitUntil([&] { return !screen->webView()->isLoading(); }));
        EXPECT_FALSE(screen->spinner()->isAnimating());
        EXPECT_TRUE(screen->webView()->scalesPageToFit());
        EXPECT_NE(screen->webView()->displayedText().find("Swipe to choose."), std::string::npos);
        EXPECT_EQ(requestsFor(kHelpPage), opening);
        tapDone();
        EXPECT_EQ(presented(), nullptr);
        screens.push_back(screen);
    }
    EXPECT_NE(screens[0], screens[1]);
}

TEST_F(HelpScreen, WithoutServerTheIndicatorKeepsTurningAndDoneStillCloses)
{
    stopServer();
    auto screen = open();
    person().wait(3);
    EXPECT_FALSE(screen->webView()->isLoading());
    EXPECT_FALSE(screen->webView()->hasPage());
    EXPECT_TRUE(screen->spinner()->isAnimating());
    EXPECT_FALSE(screen->spinner()->isHidden());
    // Centred on the page.
    EXPECT_EQ(screen->spinner()->center(), screen->webView()->center());
    tapDone();
    EXPECT_EQ(presented(), nullptr);
}

} // namespace
