// About (the version, the banners of the content server's ads archive) and Help (the server's
// page), each closed with Done.

#include "tests/e2e/E2EFixture.h"

#include <QDir>

namespace e2e {
namespace {

class E2EInfoTest : public E2EFixture {};

TEST_F(E2EInfoTest, AboutAndHelpShowTheServersContentAndCloseWithDone)
{
    startContentServer();
    launchToTheWorkbench();
    // Toolbar: About.
    tap(277, 452);
    headless("wait-for-text Tell a Friend");
    headless("wait 2");
    expectShown("About with the version and the banners");
    auto banners = QDir(dataDir() + "/.myDoc/ads").entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(banners.isEmpty()) << "the banners of the server's ads archive are kept";
    EXPECT_EQ(banners.join(", ").toStdString(),
              QDir(lastReplay() + "/data/.myDoc/ads").entryList(QDir::Files, QDir::Name).join(", ").toStdString());
    tap(287, 42);
    headless("wait 1");
    expectShown("the workbench after About");
    // Toolbar: Help.
    tap(218, 452);
    headless("wait-for-text Help");
    headless("wait 2");
    expectShown("the server's help page");
    tap(287, 42);
    headless("wait 1");
    expectShown("the workbench after Help");
}

} // namespace
} // namespace e2e
