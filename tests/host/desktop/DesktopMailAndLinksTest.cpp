// The desktop's mail composer and link opener: the mail program found through xdg-mime, messages
// handed on as mailto: links, store links opened as web pages.

#include "platform/base/FileManager.h"
#include "platform/host/desktop/DesktopLinkOpener.h"
#include "platform/host/desktop/DesktopMailComposer.h"
#include "platform/host/desktop/DesktopNotificationPopup.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/MailtoLink.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using services::MailComposeResult;

// An executable script standing in for xdg-mime.
std::string writeProgram(const std::string& folder, const std::string& name, const std::string& body)
{
    std::string path = folder + "/" + name;
    testsupport::writeFile(path, "#!/bin/sh\n" + body + "\n");
    // The owner needs the execute bit before the script can be started by its path, and a newly
    // written file lacks it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Each row asks a composer built around its own program. Only a script that names a handler and
// also exits with 0 makes canSend true; a missing program counts as no.
TEST(DesktopMailComposerTest, CanSendOnlyWhenTheDesktopNamesAMailtoHandler)
{
    testsupport::TemporaryFolder folder;
    struct Case {
        std::string script; // empty: no program at all
        bool canSend;
    };
    // The first script checks its arguments too: called with anything but these three words it
    // prints nothing and fails, so that row also pins the query.
    const Case cases[] = {
        {"[ \"$*\" = \"query default x-scheme-handler/mailto\" ] && echo mail-program.desktop", true},
        {"exit 0", false},                          // no handler named
        {"echo mail-program.desktop; exit 1", false}, // xdg-mime failed
        {"", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // n grows only for rows with a script, giving xdg-mime-0 to xdg-mime-2, so no row
        // overwrites the program of another.
        std::string program = c.script.empty() ? folder.path() + "/missing-xdg-mime"
                                               : writeProgram(folder.path(), "xdg-mime-" + std::to_string(n++), c.script);
        EXPECT_EQ(host::DesktopMailComposer(program).canSend(), c.canSend) << c.script;
    }
}

TEST(DesktopMailComposerTest, HandsTheMessageOnAsAMailtoLink)
{
    std::vector<std::string> opened;
    // Captured by reference: the opener's answer changes to false between the two sends below.
    bool opens = true;
    host::DesktopMailComposer composer("xdg-mime", [&](const std::string& url) {
        opened.push_back(url);
        return opens;
    });
    // "&" parts the fields of a mailto: link and "+" can be read as a space, so either would
    // damage the message if it went into the link unescaped.
    services::MailMessage message{{"a@example.org"}, "Q&A + more", "Hi<br/>there", true};
    std::vector<MailComposeResult> results;
    auto record = [&](MailComposeResult result, std::string) { results.push_back(result); };
    composer.send(message, record);
    opens = false;
    composer.send(message, record);

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], services::MailtoLink::build(message));
    EXPECT_EQ(results, (std::vector<MailComposeResult>{MailComposeResult::Sent, MailComposeResult::Failed}));
    // The desktop's URL handlers get the link through QUrl: its encoding has to come through as built.
    EXPECT_EQ(QUrl::fromEncoded(QByteArray::fromStdString(opened[0]), QUrl::StrictMode).toEncoded().toStdString(),
              opened[0]);
}

// Without a web host set, only the scheme changes to https; with one, the host is replaced too,
// while path and query stay. A plain http link is handed on as it is.
TEST(DesktopLinkOpenerTest, OpensStoreLinksAsWebPages)
{
    std::vector<std::string> opened;
    host::DesktopLinkOpener opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(opener.open("itms-apps://store.example/app?id=42"));
    services::LinkOpener::setStoreWebHost("web.example");
    EXPECT_TRUE(opener.open("itms-apps://store.example/app?id=42"));
    // The host is a static setting that outlasts the opener, so it is cleared for later tests.
    services::LinkOpener::setStoreWebHost({});
    EXPECT_TRUE(opener.open("http://example.org/x"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=42", "https://web.example/app?id=42",
                                                "http://example.org/x"}));
}

TEST(DesktopNotificationPopupTest, QuietWithoutAProgramAndQuotesForGdbus)
{
    testsupport::TemporaryFolder folder;
    EXPECT_FALSE(host::DesktopNotificationPopup(folder.path() + "/none", folder.path() + "/none").show("a", "b"));
    EXPECT_EQ(host::DesktopNotificationPopup::variantString("it's a\\b\nc\x01"), "'it\\'s a\\\\b\\nc\\u0001'");
}

// Notification servers read the body as markup: a text with "&" and "<" must come out as written.
TEST(DesktopNotificationPopupTest, TheTextReachesTheDesktopAsText)
{
    testsupport::TemporaryFolder folder;
    std::string shown = folder.path() + "/shown";
    // The script writes each argument followed by "|" into a side file and renames it afterwards,
    // so the loop below cannot read a half-written result.
    std::string program = writeProgram(folder.path(), "notify-send", "printf '%s|' \"$@\" > '" + shown + ".part' && mv '"
                                                                          + shown + ".part' '" + shown + "'");
    ASSERT_TRUE(host::DesktopNotificationPopup(program, folder.path() + "/none").show("News & more", "Fish & <b>chips</b>"));
    for (int i = 0; i < 1000 && !std::filesystem::exists(shown); ++i)
        QThread::msleep(10);
    // "--" ends the options, so a title beginning with a dash is not taken for one. The title
    // arrives as written; only the body is escaped.
    EXPECT_EQ(base::FileManager::contentsAtPath(shown).value_or(""), "--|News & more|Fish &amp; &lt;b&gt;chips&lt;/b&gt;|");
}

} // namespace
