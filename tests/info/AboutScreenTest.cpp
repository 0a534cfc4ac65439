// The About screen: its table, the banners of the ads archive and their store links, the mails.

#include "core/AppPreference.h"
#include "core/AppSettings.h"
#include "core/Upgrade.h"
#include "common/CommonUtils.h"
#include "info/AboutViewController.h"
#include "info/AdsInstallation.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "platform/host/headless/HeadlessLinkOpener.h"
#include "platform/host/headless/HeadlessMailComposer.h"
#include "platform/ui/Label.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalPanelQueue.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "tests/info/InfoScreenFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ZipBuilder.h"

#include <gtest/gtest.h>

using base::FileManager;
using base::Path;

namespace {

// Both the path below the content folder and the suffix by which requests for the archive are
// counted in the server's log.
constexpr const char* kArchivePath = "ads/Pindrel.zip";

// Holds one About screen per test and opens it as often as the test needs, so what the screen
// remembers between openings is tested too. Banners reach it in two ways: written straight into
// the ads folder, or served as an archive that the screen fetches itself.
class AboutScreen : public infotest::InfoScreenFixture {
protected:
    void SetUp() override
    {
        // The screen is made after the base set-up, when the bundle, the settings and the running
        // session are in place.
        InfoScreenFixture::SetUp();
        screen_ = std::make_shared<AboutViewController>();
    }

    void TearDown() override
    {
        // Released first, while the session and the server it may still be using exist.
        screen_.reset();
        InfoScreenFixture::TearDown();
    }

    // As the main screen's about command does.
    void open()
    {
        // The banners in the folder are read and the archive is asked for before the screen is
        // presented, so the table can show the old banners without waiting for the server.
        screen_->getAllADs();
        screen_->downloadADs();
        present(screen_);
    }
    void close()
    {
        screen_->done();
        waitForTransition();
    }
    // Until the ads request has ended and been handled.
    void waitForArchive(int requestsBefore)
    {
        // The caller takes the count before opening the screen. Waiting for the request comes
        // first because the temporary files are also absent before the transfer has begun, and the
        // next condition alone would then hold too early.
        ASSERT_TRUE(waitUntil([&] { return requestsFor(kArchivePath) > requestsBefore; }));
        ASSERT_TRUE(waitUntil([] { return !FileManager::fileExists(Path::join(CommonUtils::getTmpPath(), "Pindrel.zip"))
                                          && !FileManager::fileExists(AdsInstallation::workFolderPath()); }));
        // A little more time on the clock, so that what follows the clean-up can still reach the
        // table.
        person().wait(0.1);
    }

    // Puts a banner where an earlier archive would have left it, with no server involved.
    static void putBanner(const std::string& name, const std::string& bytes)
    {
        testsupport::writeFile(Path::join(CommonUtils::getADsPath(), name), bytes);
    }
    // The height is the caller's choice so that two pictures of one name can differ in their
    // bytes.
    static std::string banner(int height = 50) { return testsupport::pngBytes(250, height, false); }

    // Lays the table out before handing it over, so cells and row rectangles match the current
    // data. Ask again after each change instead of keeping an old layout.
    ui::TableView& table()
    {
        screen_->tableView().layoutIfNeeded();
        return screen_->tableView();
    }
    void tapRow(int section, int row)
    {
        // A missing cell ends the helper here, before it would be dereferenced; the half second
        // after the tap gives the row's action time to run.
        auto cell = table().cellForRowAtIndexPath({section, row});
        ASSERT_NE(cell, nullptr) << section << "/" << row;
        person().tapView(*cell);
        person().wait(0.5);
    }
    int rowsShown(int section) { return table().numberOfRowsInSection(section); }

    std::shared_ptr<AboutViewController> screen_;
};

TEST_F(AboutScreen, SectionsRowsHeightsAndHeadersWithAndWithoutBanners)
{
    open();
    ui::TableView& shown = table();
    ASSERT_EQ(shown.numberOfSections(), 4);
    EXPECT_EQ(rowsShown(0), 1);
    EXPECT_EQ(rowsShown(1), 2);
    EXPECT_EQ(rowsShown(2), 0);
    EXPECT_EQ(rowsShown(3), 0);
    // The heights are asked of the screen and then read from the table's layout, so a table that
    // ignores the screen's answer is noticed.
    EXPECT_EQ(screen_->heightForRowAtIndexPath(shown, {0, 0}), 80);
    EXPECT_EQ(screen_->heightForRowAtIndexPath(shown, {1, 1}), 40);
    EXPECT_EQ(shown.rectForRowAtIndexPath({0, 0}).height(), 80);
    EXPECT_EQ(shown.rectForRowAtIndexPath({1, 0}).height(), 40);
    // The header of the other applications is given without banners too; the others are empty.
    for (int section = 0; section < 3; ++section)
        EXPECT_EQ(screen_->titleForHeaderInSection(shown, section), "") << section;
    EXPECT_EQ(screen_->titleForHeaderInSection(shown, 3), "More Apps");
    EXPECT_EQ(table().cellForRowAtIndexPath({1, 0})->textLabel()->text(), "Tell a Friend");
    EXPECT_EQ(table().cellForRowAtIndexPath({1, 1})->textLabel()->text(), "Send Feedback");
    // A section that does not exist has no rows.
    EXPECT_EQ(screen_->numberOfRowsInSection(shown, 7), 0);
    close();

    // Written between two openings: the same screen object has to read the folder again to find
    // them.
    putBanner("600000101.png", banner());
    putBanner("600000102.png", banner());
    open();
    EXPECT_EQ(rowsShown(3), 2);
    // The row is 60 high for a banner of 50, which leaves 5 above and 5 below; the picture's frame
    // below starts at that 5.
    EXPECT_EQ(table().rectForRowAtIndexPath({3, 1}).height(), 60);
    EXPECT_EQ(screen_->titleForHeaderInSection(table(), 3), "More Apps");
    ui::View* picture = table().cellForRowAtIndexPath({3, 0})->contentView()->viewWithTag(AboutViewController::kRowContentTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame(), (ui::Rect{{10, 5}, {250, 50}}));
}

TEST_F(AboutScreen, CopyrightViewShowsTheStoredVersionAndItsRowDoesNothing)
{
    AppPreference::sharedAppPreference().putValue("2.0.0", Upgrade::kVersionKey);
    open();
    ui::View* copyright = table().cellForRowAtIndexPath({0, 0})->contentView()->viewWithTag(AboutViewController::kRowContentTag);
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(copyright->bounds().size, (ui::Size{250, 60}));
    std::vector<std::string> texts;
    for (const auto& subview : copyright->subviews())
        texts.push_back(subview->displayedText());
    // The texts come in the order of the subviews; the empty one is the icon, which has no text.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Pindrel", "Version 2.0.0", "© 2026 Pindrel"}));
    // The icon at its own size, its corners cut round.
    ui::Rect icon = copyright->subviews().front()->frame();
    EXPECT_EQ(icon, (ui::Rect{{0, 0}, {57, 57}}));

    tapRow(0, 0);
    // The three things a row here can do are ruled out in turn: a screen over this one, an alert,
    // a link opened.
    EXPECT_EQ(presented()->modalViewController(), nullptr);
    EXPECT_EQ(ui::ModalPanelQueue::shared().visiblePanel(), nullptr);
    EXPECT_TRUE(host::HeadlessLinkOpener::installed()->openedURLs().empty());
}

TEST_F(AboutScreen, BannerOpensTheStorePageOfTheIdentifierBeforeItsFirstDot)
{
    struct Case {
        const char* name;
        const char* identifier;
    };
    // The name is cut at its first dot, not its last, so "600000102.v2.png" gives 600000102. In
    // the third name the blank, the ampersand and the equals sign become %20, %26 and %3D.
    const Case cases[] = {
        {"600000101.png", "600000101"},
        {"600000102.v2.png", "600000102"},
        // Whatever else a name holds stays inside the one value.
        {"6000 01&x=1.png", "6000%2001%26x%3D1"},
    };
    for (const auto& banner : cases)
        putBanner(banner.name, testsupport::pngBytes(250, 50, false));
    open();
    ASSERT_EQ(rowsShown(3), 3);
    std::vector<std::string> expected;
    // The rows follow the order of ads(), which need not be that of the cases, so the expected
    // link of each row is looked up by its file name before the row is tapped.
    for (int row = 0; row < 3; ++row) {
        std::string name = Path::lastComponent(screen_->ads()[static_cast<std::size_t>(row)]);
        for (const auto& banner : cases) {
            if (name == banner.name)
                expected.push_back("itms-apps://" + AppSettings::shared().storeHost()
                                   + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" + banner.identifier);
        }
        tapRow(3, row);
        EXPECT_FALSE(table().indexPathForSelectedRow()) << "deselected after its action";
    }
    // Comparing the whole list also shows that each tap opened one link and no more.
    EXPECT_EQ(host::HeadlessLinkOpener::installed()->openedURLs(), expected);
}

TEST_F(AboutScreen, SecondOpeningShowsOldBannersAtOnceAndNewOnesWhenTheArchiveArrives)
{
    // The bytes are kept to show at the end that the file was not overwritten.
    std::string oldBanner = banner(50);
    putBanner("600000101.png", oldBanner);
    open();
    close();

    // The server now has a newer picture of the same name and a new banner, and leaves out what
    // is no banner.
    testsupport::ZipBuilder archive;
    // The first entry has an old name but other bytes, being 40 high instead of 50. Of the rest
    // only 600000103.png qualifies: the others are an empty file, a folder with a picture in it,
    // and a name that leads out of the folder.
    archive.add("600000101.png", banner(40)).add("600000103.png", banner(50)).add("empty.png", "")
        .addFolder("nested").add("nested/600000104.png", banner(50)).add("../600000105.png", banner(50));
    writeContent(kArchivePath, archive.bytes());
    // The first opening has already asked for the archive, so only requests beyond this count
    // belong to the second.
    int before = requestsFor(kArchivePath);
    screen_->getAllADs();
    screen_->downloadADs();
    // Checked before the clock moves, so nothing from the archive can have arrived yet.
    EXPECT_EQ(rowsShown(3), 1) << "the banner already there shows at once";
    present(screen_);
    waitForArchive(before);

    ASSERT_EQ(rowsShown(3), 2);
    EXPECT_EQ(Path::lastComponent(screen_->ads()[1]), "600000103.png");
    EXPECT_EQ(FileManager::contentsAtPath(screen_->ads()[0]), oldBanner) << "a banner is never replaced";
    // The folder itself is compared, not just the rows, so a rejected entry left behind on disk
    // would show.
    EXPECT_EQ(FileManager::contentsOfDirectory(CommonUtils::getADsPath()),
              (std::vector<std::string>{"600000101.png", "600000103.png"}));
}

// The screen is kept: an opening while the archive of the one before is still on its way asks for
// no second one (it could only fail into the same file) and gets the banners when that one arrives.
TEST_F(AboutScreen, AnOpeningWhileTheArchiveIsOnItsWayWaitsForIt)
{
    testsupport::ZipBuilder archive;
    archive.add("600000103.png", banner());
    writeContent(kArchivePath, archive.bytes());
    // An opening, and the next one's calls before the archive of the first has arrived.
    screen_->getAllADs();
    // No time passes between these calls and those in open(), so the first transfer is still
    // unfinished when the second opening asks.
    screen_->downloadADs();
    open();

    ASSERT_TRUE(waitUntil([this] { return screen_->ads().size() == 1; }));
    // The banner has arrived; the extra half second gives an unwanted second request the chance to
    // appear in the log before the count is checked.
    person().wait(0.5);
    EXPECT_EQ(requestsFor(kArchivePath), 1);
    // A search from the end limited to position 0 matches only at the start of the line, so this
    // finds lines that begin with "Error ".
    for (const auto& line : log().lines())
        EXPECT_NE(line.rfind("Error ", 0), 0u) << line;
    EXPECT_EQ(rowsShown(3), 1);
}

TEST_F(AboutScreen, DamagedOrMissingArchiveLeavesTheBannersAsTheyAre)
{
    putBanner("600000101.png", banner());
    testsupport::ZipBuilder archive;
    // The first entry stays intact and only the second is damaged. The row count below remains 1,
    // so the good picture of a damaged archive is not taken over either.
    archive.add("600000102.png", banner(), testsupport::ZipBuilder::Method::Stored).add("600000103.png", banner());
    // The entry is corrupted in a file, so the archive takes a detour through the temporary folder
    // and is removed from there once its bytes are served.
    std::string damaged = Path::join(CommonUtils::getTmpPath(), "damaged.zip");
    ASSERT_TRUE(archive.writeTo(damaged));
    ASSERT_TRUE(testsupport::ZipBuilder::corruptEntryData(damaged, "600000103.png"));
    writeContent(kArchivePath, *FileManager::contentsAtPath(damaged));
    FileManager::removeItem(damaged);

    int before = requestsFor(kArchivePath);
    open();
    waitForArchive(before);
    EXPECT_EQ(rowsShown(3), 1);
    EXPECT_TRUE(log().contains("File is corrupted!"));
    close();

    // No server at all: only the log hears of it.
    stopServer();
    open();
    // With no server there is no request to count, so the line in the log is the sign that the
    // attempt has ended.
    ASSERT_TRUE(waitUntil([this] {
        for (const auto& line : log().lines())
            if (line.rfind("Error ", 0) == 0)
                return true;
        return false;
    }));
    EXPECT_EQ(rowsShown(3), 1);
}

TEST_F(AboutScreen, MailsCarryTheirSubjectsBodiesAndRecipients)
{
    // The stored version differs on purpose from the 1.1.0 expected in the feedback mail, which
    // therefore does not come from this preference.
    AppPreference::sharedAppPreference().putValue("2.0.0", Upgrade::kVersionKey);
    open();
    auto mail = host::HeadlessMailComposer::installed();
    tapRow(1, 0);
    ASSERT_EQ(mail->sentMessages().size(), 1u);
    const auto& recommendation = mail->sentMessages().back();
    EXPECT_EQ(recommendation.subject, "Have a look at Pindrel");
    EXPECT_TRUE(recommendation.toRecipients.empty());
    EXPECT_TRUE(recommendation.bodyIsHTML);
    // The link is put together from the settings, so the test follows the configured store host
    // and identifier.
    std::string link = "http://" + AppSettings::shared().storeWebHost() + "/WebObjects/MZStore.woa/wa/viewSoftware?id="
        + std::to_string(AppSettings::shared().storeIdentifier()) + "&mt=8";
    EXPECT_EQ(recommendation.body, "I make my lock screens with Pindrel, and I think you would like it too:<br/>" + link);
    // The composer is dismissed once it has handed the message on.
    person().wait(1);
    EXPECT_EQ(presented()->modalViewController(), nullptr);

    tapRow(1, 1);
    ASSERT_EQ(mail->sentMessages().size(), 2u);
    const auto& feedback = mail->sentMessages().back();
    EXPECT_EQ(feedback.subject, "Feedback on Pindrel");
    EXPECT_EQ(feedback.toRecipients, std::vector<std::string>{AppSettings::shared().supportAddress()});
    // Only the beginning is compared, because the model and system that follow depend on the
    // machine.
    EXPECT_EQ(feedback.body.rfind("<br/><br/><br/><br/><br/>App Name: Pindrel<br/>App Version: 1.1.0<br/>Model: ", 0), 0u)
        << feedback.body;
    auto lastLine = feedback.body.rfind("System: ");
    ASSERT_NE(lastLine, std::string::npos);
    // The first "<br/>" after "System: " has to be the last five characters of the body, so no
    // further line can follow.
    EXPECT_EQ(feedback.body.find("<br/>", lastLine), feedback.body.size() - 5) << "the body ends with the system line";
}

TEST_F(AboutScreen, WithoutMailHandlerBothMailRowsShowTheFailureAlert)
{
    auto mail = host::HeadlessMailComposer::installed();
    // Set before the screen opens, so both rows meet a host that cannot send.
    mail->setHasMailHandler(false);
    open();
    for (int row : {0, 1}) {
        tapRow(1, row);
        // The cast gives null both when no panel is visible and when the panel is not an alert, so
        // one check covers the two.
        auto* alert = dynamic_cast<ui::AlertView*>(ui::ModalPanelQueue::shared().visiblePanel());
        ASSERT_NE(alert, nullptr) << row;
        EXPECT_EQ(alert->title(), "Cannot Send Mail");
        EXPECT_EQ(alert->message(), "There is no mail account to send it from. Set one up and try again.");
        EXPECT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        // Dismissed without animation before the next row is tapped, so that the second tap has to
        // bring up an alert of its own.
        alert->dismissWithClickedButtonIndex(0, false);
        person().wait(0.5);
        EXPECT_EQ(presented()->modalViewController(), nullptr);
    }
    EXPECT_TRUE(mail->sentMessages().empty());
}

} // namespace
