// The main screen's download command: one download screen for the main screen's life, asked for a
// fresh package list at every opening.

#include "core/AppSettings.h"
#include "packages/DownloadViewController.h"
#include "platform/base/FileManager.h"
#include "platform/base/LaunchSettings.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/support/TestPictures.h"
#include "tests/support/MainScreenFixture.h"
#include "tools/content-server/ContentServer.h"

#include <algorithm>
#include <memory>
#include <string>

namespace workbenchtest {
namespace {

// Runs the main screen against a content server living in the test's own process, so the test can
// read the server's request log directly.
class DownloadCommandTest : public MainScreenFixture {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        base::FileManager::createDirectory(content_.path() + "/pindrel/resources", true);
        testsupport::writeFile(content_.path() + "/pindrel/resources/packages.json", "[]");
        server_ = std::make_unique<contentserver::ContentServer>(content_.path());
        ASSERT_TRUE(server_->start());
        // The address is taken once the server has started, and the settings are reloaded after it
        // is set. Both happen before a test launches the application.
        base::LaunchSettings::setContentServerURL(server_->baseURL());
        AppSettings::reload();
    }
    void TearDown() override
    {
        // The main screen goes first and the server it talked to after it. Then the address is
        // taken back and the settings reloaded, so that a later test in this process does not
        // start out with the address of a server that is gone.
        MainScreenFixture::TearDown();
        server_.reset();
        base::LaunchSettings::setContentServerURL(std::nullopt);
        AppSettings::reload();
    }

    // Counts GET lines by their beginning and end, leaving open what the path holds in between.
    long listRequests() const
    {
        auto log = server_->requestLog();
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.starts_with("GET /") && line.ends_with("/pindrel/resources/get_res_lists.php");
        });
    }

    // The screen presented over the main one, in the navigation controller it came in.
    std::shared_ptr<ui::NavigationController> presented() const
    {
        // The cast gives null both when nothing is presented and when something other than a
        // navigation controller is; the check after the dismissal relies on the former.
        return std::dynamic_pointer_cast<ui::NavigationController>(mainScreen().modalViewController());
    }

    testsupport::TemporaryFolder content_;
    std::unique_ptr<contentserver::ContentServer> server_;
};

TEST_F(DownloadCommandTest, EveryOpeningFlipsInTheSameScreenAfterAskingForAFreshList)
{
    // Seeding before the launch brings the main screen up at once, without the loading wait of a
    // first launch.
    writeSeed({});
    seedNow();
    launch();

    mainScreen().download();
    wait(1);
    auto navigation = presented();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
    EXPECT_EQ(navigation->navigationBar().barStyle(), ui::BarStyle::Black);
    auto* screen = dynamic_cast<DownloadViewController*>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->delegate(), &mainScreen());
    EXPECT_EQ(listRequests(), 1);

    screen->dismiss();
    wait(1);
    ASSERT_FALSE(presented());
    mainScreen().download();
    wait(1);
    ASSERT_TRUE(presented());
    // The pointer kept from the first opening is compared with the new top controller, so a screen
    // made afresh would fail here.
    EXPECT_EQ(presented()->topViewController(), screen) << "made once and kept";
    // One more request than before: the kept screen still asks for the list again.
    EXPECT_EQ(listRequests(), 2);
}

} // namespace
} // namespace workbenchtest
