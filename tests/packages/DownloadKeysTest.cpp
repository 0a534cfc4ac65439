// Escape on the download screen, sent to the key window as the hosts send it.

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ProgressView.h"
#include "tests/packages/DownloadFixture.h"

#include <gtest/gtest.h>

namespace packagestest {
namespace {

using contentserver::Fault;

class DownloadKeysTest : public DownloadFixture {
protected:
    void escape()
    {
        ui::Application::shared().keyWindow()->sendKey(ui::Key::Escape);
        advance(1);
    }
    bool screenShown() { return screen().isViewLoaded() && screen().view()->window() != nullptr; }
};

// Escape is Done: the screen closes while the download goes on, and its row shows the same bar
// when the screen opens again.
TEST_F(DownloadKeysTest, EscapeClosesTheScreenAsDoneDoesAndTheDownloadGoesOn)
{
    offer({"a.zip"}, {"a1.jpg"});
    server().setFault(packagePath("a.zip"), Fault::Stall);
    openList();
    tapAccessory(0);
    auto* bar = dynamic_cast<ui::ProgressView*>(accessoryAt(0));
    ASSERT_NE(bar, nullptr);

    escape();
    EXPECT_FALSE(screenShown());
    reopenScreen();
    EXPECT_EQ(accessoryAt(0), bar);
    server().releaseStalls();
    runUntil([&] { return finishedDownloads() == 1; });
    EXPECT_EQ(finishedDownloads(), 1);
}

} // namespace
} // namespace packagestest
