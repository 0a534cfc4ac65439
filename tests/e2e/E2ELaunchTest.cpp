// A new user's first launch on an empty data folder, and the launch after it, in the real window.

#include "tests/e2e/E2EFixture.h"

#include <QDir>
#include <QDirIterator>

namespace e2e {
namespace {

class E2ELaunchTest : public E2EFixture {};

TEST_F(E2ELaunchTest, FirstLaunchSetsUpTheStarterPicturesAndALaterLaunchOpensAtOnce)
{
    launchShowing("the setting-up overlay", {kStatusBarTime, kSpinner},
                  {"expect-text Setting up your starter pictures..."});
    headless("wait 0.5");
    headless("expect-tag -3 visible");
    expectShown("the background workbench after the setting up");
    auto starters = filesBelow(dataDir() + "/.myDoc/resouces");
    EXPECT_FALSE(starters.filter("backgrounds/").isEmpty());
    EXPECT_FALSE(starters.filter("frames/").isEmpty());
    EXPECT_FALSE(starters.filter("decorations/").isEmpty());
    auto headlessStarters = filesBelow(lastReplay() + "/data/.myDoc/resouces");
    EXPECT_EQ(starters.join('\n').toStdString(), headlessStarters.join('\n').toStdString())
        << "both hosts set up the same pictures";

    quit();
    // No overlay this time: the first screenshot of the headless launch is the workbench already.
    launchShowing("the background workbench at once", {kStatusBarTime});
    EXPECT_EQ(filesBelow(dataDir() + "/.myDoc/resouces").join('\n').toStdString(), starters.join('\n').toStdString())
        << "nothing set up twice";
}

} // namespace
} // namespace e2e
