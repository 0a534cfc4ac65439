// Opening links: store links as web pages where there is no store, and the application's call.

#include "platform/host/headless/HeadlessLinkOpener.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Application.h"
#include "tests/platform/services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using services::LinkOpener;

// The web host is static state on LinkOpener, so each case sets its own before converting and none
// relies on the case before it.
TEST(LinkOpenerTest, StoreLinksOpenAsTheirWebPages)
{
    struct Case {
        std::string webHost;
        std::string link;
        std::string opened;
    };
    // With no web host only the scheme changes, and it is matched in either letter case. With one,
    // the link's host is replaced too, while path and query are carried over as they stand. Links
    // that are not store links come back untouched even when a web host is set.
    const std::vector<Case> cases = {
        {"", "itms-apps://store.example/app/viewSoftware?id=42", "https://store.example/app/viewSoftware?id=42"},
        {"", "ITMS-APPS://store.example/a", "https://store.example/a"},
        {"web.example", "itms-apps://store.example/app?id=42&mt=8", "https://web.example/app?id=42&mt=8"},
        {"web.example", "itms-apps://store.example", "https://web.example"},
        {"web.example", "http://store.example/app?id=42", "http://store.example/app?id=42"},
        {"", "mailto:a@example.org", "mailto:a@example.org"},
    };
    for (const auto& c : cases) {
        LinkOpener::setStoreWebHost(c.webHost);
        EXPECT_EQ(LinkOpener::webFormOfStoreLink(c.link), c.opened) << c.link;
    }
    // The setting would outlive this test, so it is put back to empty.
    LinkOpener::setStoreWebHost({});
}

class ApplicationOpenURLTest : public servicestest::ServicesFixture {};

TEST_F(ApplicationOpenURLTest, GoesToTheInstalledOpenerAsGiven)
{
    auto& application = ui::Application::shared();
    EXPECT_TRUE(application.openURL("itms-apps://store.example/app?id=42"));
    EXPECT_FALSE(application.openURL("")) << "an empty link opens nothing";
    // The store link is recorded with its own scheme, so openURL does not turn it into its web
    // form, and the refused empty link leaves no entry.
    EXPECT_EQ(host::HeadlessLinkOpener::installed()->openedURLs(),
              std::vector<std::string>{"itms-apps://store.example/app?id=42"});

    LinkOpener::install(nullptr);
    EXPECT_FALSE(application.openURL("https://example.org/"));
}

} // namespace
