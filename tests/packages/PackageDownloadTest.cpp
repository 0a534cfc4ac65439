/*
 * Follows a package from the tap on its row to the catalogue of its type, and through the ways a
 * download can fail. A test offers packages and sets the server's faults first, then opens the
 * list and taps, because a fault has to be in place before the request it is meant for. Stalled
 * transfers hold a download halfway so that its bar, the closing of the screen or the time-out on
 * the virtual clock can be examined. The results are read from the row's accessory and status, the
 * log, the catalogues, the saved packages and the temporary folder.
 */
#include "tests/packages/DownloadFixture.h"

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "packages/PackageService.h"
#include "platform/base/FileManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/controls/ProgressView.h"
#include "tests/support/RecordNames.h"

#include <algorithm>

using base::FileManager;
using contentserver::Fault;
using Names = std::vector<std::string>;
using packagestest::picture;
using testsupport::namesOf;

namespace {

// For results of downloads that may finish in either order.
Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

Names backgroundNames()
{
    return namesOf(BackgroundsService::sharedBackgroundsService().allBackgrounds());
}

Names frameNames()
{
    return namesOf(ScreenFrameService::sharedFramesService().allFrames());
}

Names decorationNames()
{
    return namesOf(DecorationService::sharedDecorationService().allDecorations());
}

class PackageDownloadTest : public packagestest::DownloadFixture {
protected:
    // The class of the accessory tells the row's state: a progress bar while downloading, a button
    // when the package can be fetched, an image once it is installed. The cast gives null for
    // another class or for no accessory, so these three can be asked at any stage.
    ui::ProgressView* barAt(int row) { return dynamic_cast<ui::ProgressView*>(accessoryAt(row)); }
    bool showsButton(int row) { return dynamic_cast<ui::Button*>(accessoryAt(row)) != nullptr; }
    bool showsCheck(int row) { return dynamic_cast<ui::ImageView*>(accessoryAt(row)) != nullptr; }
    // Needs the list to have arrived, since packages() may be null before that; at() throws for a
    // row past its end.
    int status(int row) const { return screen().packages()->at(static_cast<std::size_t>(row))->status(); }

    // Counts whole lines equal to the text, not lines that contain it.
    int logged(const std::string& line) const
    {
        return static_cast<int>(std::count(log().lines().begin(), log().lines().end(), line));
    }

    // The client lets go of a cancelled transfer's part file on its own thread, just after the
    // failure has been told.
    void expectTemporaryFolderEmptied()
    {
        // The result is ignored on purpose: when the wait runs out, the comparison below fails and
        // prints the names that are still there.
        runUntil([&] { return temporaryFolderNames().empty(); }, 2);
        EXPECT_EQ(temporaryFolderNames(), Names{}) << "no part of an archive stays";
    }
};

// ---- Each type through its catalogue.

struct TypeCase {
    // Becomes the last part of the test's name.
    const char* name;
    int type;
    // What goes into the archive. The three lists after it are what each catalogue must hold
    // afterwards, so a picture that lands in the wrong catalogue fails the test too.
    Names pictures;
    Names backgrounds;
    Names frames;
    Names decorations;
};

class PackageTypeTest : public PackageDownloadTest, public ::testing::WithParamInterface<TypeCase> {};

// The bar is checked before settle(), while no transfer callback has run yet. A type without a
// catalogue still ends as installed, saved and reported to the delegate, with nothing logged; its
// pictures just appear in no catalogue.
TEST_P(PackageTypeTest, PackageIsInstalledThroughTheCatalogueOfItsType)
{
    const TypeCase& test = GetParam();
    offer({"pack.zip", test.type, "New things"}, test.pictures);
    openList();
    tapAccessory(0);
    ASSERT_NE(barAt(0), nullptr);
    EXPECT_EQ(status(0), Package::kDownloading);
    settle();

    EXPECT_EQ(status(0), Package::kInstalled);
    EXPECT_TRUE(showsCheck(0));
    EXPECT_EQ(screen().title(), "download.title");
    EXPECT_EQ(finishedDownloads(), 1);
    EXPECT_TRUE(log().lines().empty());
    EXPECT_EQ(backgroundNames(), test.backgrounds);
    EXPECT_EQ(frameNames(), test.frames);
    EXPECT_EQ(decorationNames(), test.decorations);
    // Backgrounds and frames need a thumbnail beside the picture; for decorations the picture
    // alone is checked.
    for (const auto& name : test.backgrounds) {
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/" + name));
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/" + name));
    }
    for (const auto& name : test.frames) {
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::frameResPath() + "/" + name));
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::frameResPath() + "/thumbnails/" + name));
    }
    for (const auto& name : test.decorations)
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::decorationResPath() + "/" + name));

    auto saved = PackageService::sharedPackageService().allSavedPackages();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename(), "pack.zip");
    // The saved size is the one the list gave for this package.
    EXPECT_EQ(saved[0].filesize(), screen().packages()->at(0)->filesize());
    EXPECT_EQ(saved[0].description(), "New things");
    EXPECT_EQ(saved[0].status(), Package::kInstalled);
    EXPECT_EQ(saved[0].type(), test.type);
    EXPECT_EQ(temporaryFolderNames(), Names{});
}

// The first three codes each have a catalogue and 4 has none. The expected names are in
// alphabetical order because they are compared without sorting.
INSTANTIATE_TEST_SUITE_P(
    Types, PackageTypeTest,
    ::testing::Values(TypeCase{"Backgrounds", 1, {"dawn.jpg", "dusk.jpg"}, {"dawn.jpg", "dusk.jpg"}, {}, {}},
                      TypeCase{"Frames", 2, {"arch.png", "oval.png"}, {}, {"arch.png", "oval.png"}, {}},
                      TypeCase{"Decorations", 3, {"hello_note.png", "star.png"}, {}, {}, {"hello_note.png", "star.png"}},
                      TypeCase{"UnknownType", 4, {"dawn.jpg"}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Downloads that bring no package.

TEST_F(PackageDownloadTest, FileOfTenKilobytesIsTheSmallestPackage)
{
    struct Case {
        std::uint64_t servedBytes;
        bool installed;
    };
    // One byte below the limit and exactly on it. The rejected case must come first: the installed
    // one expects the rejected file to be still in the temporary folder.
    for (const Case& test : {Case{10239, false}, Case{10240, true}}) {
        SCOPED_TRACE(test.servedBytes);
        std::string filename = "pack" + std::to_string(test.servedBytes) + ".zip";
        std::string picture = "tiny" + std::to_string(test.servedBytes) + ".jpg";
        std::string archive = testsupport::ZipBuilder().add(picture, packagestest::picture(picture, 8, 8)).bytes();
        // Both served sizes must be longer than the archive, so that neither case cuts it short
        // and the length is all that differs.
        ASSERT_LT(archive.size(), 10239u);
        offer({filename}, {});
        writeArchiveBytes(filename, archive);
        server().setServedSize(packagePath(filename), test.servedBytes);
        // Taken before the new list arrives: the old length is the row of the package just
        // appended. It is 0 in the first pass, when there is no list yet, and 1 in the second.
        std::size_t row = screen().packages() ? screen().packages()->size() : 0;
        openList();
        tapAccessory(static_cast<int>(row));
        settle();

        int rowNumber = static_cast<int>(row);
        if (test.installed) {
            EXPECT_EQ(status(rowNumber), Package::kInstalled);
            EXPECT_EQ(backgroundNames(), Names{picture});
            EXPECT_EQ(temporaryFolderNames(), (Names{"pack10239", "pack10239.zip"})) << "only the rejected file stays";
        } else {
            EXPECT_EQ(status(rowNumber), Package::kAvailable);
            EXPECT_TRUE(showsButton(rowNumber));
            EXPECT_EQ(logged("File is corrupted!"), 1);
            EXPECT_EQ(backgroundNames(), Names{});
            EXPECT_TRUE(PackageService::sharedPackageService().allSavedPackages().empty());
            EXPECT_EQ(finishedDownloads(), 0);
            // A file too small to be a package stays, with its empty unpack folder.
            EXPECT_EQ(temporaryFolderNames(), (Names{filename.substr(0, filename.size() - 4), filename}));
        }
    }
}

// Both transfers are held after their first bytes, so the two bars exist at the same time and can
// be compared as objects.
TEST_F(PackageDownloadTest, TwoDownloadsAtOnceShowTheirOwnBarsAndBothComplete)
{
    offer({"a.zip"}, {"a1.jpg"});
    offer({"b.zip"}, {"b1.jpg"});
    server().setFault(packagePath("a.zip"), Fault::Stall);
    server().setFault(packagePath("b.zip"), Fault::Stall);
    openList();
    tapAccessory(0);
    tapAccessory(1);
    ui::ProgressView* first = barAt(0);
    ui::ProgressView* second = barAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->frame().size, (ui::Size{120, 10}));
    ASSERT_TRUE(runUntil([&] { return first->progress() > 0 && second->progress() > 0; }));
    // Below 1 shows that the stall still holds; a finished transfer would make the status checks
    // below pointless.
    EXPECT_LT(first->progress(), 1);
    EXPECT_LT(second->progress(), 1);
    EXPECT_EQ(status(0), Package::kDownloading);
    EXPECT_EQ(status(1), Package::kDownloading);

    server().releaseStalls();
    // A stalled transfer stops counting as busy, so wait for the outcome itself.
    runUntil([&] { return status(0) == Package::kInstalled && status(1) == Package::kInstalled; });
    EXPECT_EQ(status(0), Package::kInstalled);
    EXPECT_EQ(status(1), Package::kInstalled);
    EXPECT_TRUE(showsCheck(0));
    EXPECT_TRUE(showsCheck(1));
    EXPECT_EQ(finishedDownloads(), 2);
    // Either transfer may finish first once the stalls are released, hence the sorting.
    EXPECT_EQ(sorted(backgroundNames()), (Names{"a1.jpg", "b1.jpg"}));
    EXPECT_EQ(temporaryFolderNames(), Names{});
}

// Both taps go in before any callback runs, or the first failure could reload the table before the
// second row is tapped. Each download logs its own failure, which makes two lines.
TEST_F(PackageDownloadTest, TransfersDroppedInMidBodyReturnBothRowsToTheirButtons)
{
    offer({"a.zip"}, {"a1.jpg"});
    offer({"b.zip"}, {"b1.jpg"});
    server().setFault(packagePath("a.zip"), Fault::DropMidBody);
    server().setFault(packagePath("b.zip"), Fault::DropMidBody);
    openList();
    tapAccessoriesAtOnce({0, 1});
    EXPECT_EQ(status(0), Package::kDownloading);
    EXPECT_EQ(status(1), Package::kDownloading);
    settle();

    EXPECT_EQ(status(0), Package::kAvailable);
    EXPECT_EQ(status(1), Package::kAvailable);
    EXPECT_TRUE(showsButton(0));
    EXPECT_TRUE(showsButton(1));
    EXPECT_EQ(logged("Download failure"), 2);
    EXPECT_EQ(finishedDownloads(), 0);
    EXPECT_TRUE(PackageService::sharedPackageService().allSavedPackages().empty());
    EXPECT_EQ(temporaryFolderNames(), Names{});

    // Downloaded anew, it installs.
    server().clearFaults();
    // Just the first row is tapped again, so a1.jpg is all the catalogue gets. This also shows
    // that a failed row can be retried without asking for the list anew.
    tapAccessory(0);
    settle();
    EXPECT_EQ(status(0), Package::kInstalled);
    EXPECT_EQ(backgroundNames(), Names{"a1.jpg"});
}

// The second transfer is stalled and cannot end by itself, so its return to the button has to come
// from the first one's failure. The cancelled download logs a failure like the broken one, hence
// two lines.
TEST_F(PackageDownloadTest, OneFailedDownloadCancelsTheOthers)
{
    offer({"a.zip"}, {"a1.jpg"});
    offer({"b.zip"}, {"b1.jpg"});
    server().setFault(packagePath("a.zip"), Fault::DropMidBody);
    server().setFault(packagePath("b.zip"), Fault::Stall);
    openList();
    tapAccessoriesAtOnce({0, 1});
    ASSERT_TRUE(runUntil([&] { return status(0) == Package::kAvailable && status(1) == Package::kAvailable; }));

    EXPECT_TRUE(showsButton(0));
    EXPECT_TRUE(showsButton(1));
    EXPECT_EQ(logged("Download failure"), 2);
    EXPECT_EQ(finishedDownloads(), 0);
    expectTemporaryFolderEmptied();
    server().releaseStalls();
}

// The clock is moved once some bytes have arrived, so the whole wait counts as time without
// progress. Three minutes are 180 seconds: at 179 the download is still running, and two more
// seconds make 181.
TEST_F(PackageDownloadTest, DownloadTimesOutAfterThreeMinutesWithoutProgress)
{
    offer({"a.zip"});
    server().setFault(packagePath("a.zip"), Fault::Stall);
    openList();
    tapAccessory(0);
    ui::ProgressView* bar = barAt(0);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(runUntil([&] { return bar->progress() > 0; }));

    advance(179);
    EXPECT_EQ(status(0), Package::kDownloading);
    advance(2);
    EXPECT_EQ(status(0), Package::kAvailable);
    EXPECT_TRUE(showsButton(0));
    EXPECT_EQ(logged("Download failure"), 1);
    expectTemporaryFolderEmptied();
    server().releaseStalls();
}

// ---- The screen closed and opened again.

TEST_F(PackageDownloadTest, DownloadGoesOnWhileTheScreenIsClosedAndItsRowKeepsItsBar)
{
    // The screen is closed twice: first to see that a rebuilt table finds the running download,
    // then to let the download finish with nothing on display.
    offer({"a.zip"}, {"a1.jpg"});
    offer({"b.zip"}, {"b1.jpg"});
    server().setFault(packagePath("b.zip"), Fault::Stall);
    openList();
    tapAccessory(1);
    ui::ProgressView* bar = barAt(1);
    ASSERT_NE(bar, nullptr);

    closeScreen();
    // A memory warning gives up the hidden screen's table; the new one asks for its rows again.
    ui::Application::shared().receiveMemoryWarning();
    // Makes sure the warning really dropped the view; otherwise the next check would look at the
    // old table.
    EXPECT_FALSE(screen().isViewLoaded());
    reopenScreen();
    // The very same bar object, not a new one with the same progress.
    EXPECT_EQ(barAt(1), bar);
    EXPECT_EQ(status(1), Package::kDownloading);
    EXPECT_TRUE(showsButton(0));

    closeScreen();
    server().releaseStalls();
    // Waits for the delegate's count, as there is no row to look at while the screen is closed.
    runUntil([&] { return finishedDownloads() == 1; });
    EXPECT_EQ(finishedDownloads(), 1) << "told while the screen is closed";
    EXPECT_EQ(backgroundNames(), Names{"b1.jpg"});
    reopenScreen();
    EXPECT_TRUE(showsCheck(1));
}

// Leaves two requests open, a package and a second list, and then lets go of the screen. Neither
// their late answers nor their timers may report, log or save anything.
TEST_F(PackageDownloadTest, ScreenDestroyedWhileItsRequestsAreStalledIsForgottenByThem)
{
    offer({"a.zip"});
    server().setFault(packagePath("a.zip"), Fault::Stall);
    openList();
    tapAccessory(0);
    ASSERT_TRUE(runUntil([&] { return barAt(0) && barAt(0)->progress() > 0; }));
    server().setFault("pindrel/resources/get_res_lists.php", Fault::Stall);
    screen().updateZipFilelists();
    // One request comes from openList() and one from the call above. Waiting for the second makes
    // sure it has reached the server before the screen goes.
    ASSERT_TRUE(runUntil([&] { return requestsFor("get_res_lists.php").size() == 2; }));
    // True means that no request or timer owns the screen. From here on screen() and the row
    // helpers must not be used, so the checks below rely on the delegate's count, the log and the
    // folders.
    ASSERT_TRUE(destroyScreen());

    server().releaseStalls();
    settle();
    // Past both time-outs: nothing left behind may wake up for the screen.
    advance(DownloadViewController::kPackageTimeOutSeconds + 1);
    EXPECT_EQ(finishedDownloads(), 0);
    EXPECT_EQ(log().lines(), Names{});
    EXPECT_TRUE(PackageService::sharedPackageService().allSavedPackages().empty());
    EXPECT_EQ(temporaryFolderNames(), Names{});
}

// ---- Names as they come.

struct NameCase {
    // Kept apart from the file name because GoogleTest accepts only letters, digits and
    // underscores in the name of a case.
    const char* name;
    std::string filename;
};

class PackageNameTest : public PackageDownloadTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PackageNameTest, PackageIsFetchedKeptAndInstalledUnderItsOwnName)
{
    const std::string& filename = GetParam().filename;
    // The unpack folder's name: "a b#\xc3\xa9.zip" gives "a b#\xc3\xa9". Cutting at the first dot
    // suits these cases, which have a single one.
    const std::string stem = filename.substr(0, filename.find('.'));
    offer({filename}, {"one.jpg"});
    // Too short to be a package at first, so that the archive stays where it landed.
    server().setServedSize(packagePath(filename), DownloadViewController::kMinPackageBytes - 1);
    openList();
    tapAccessory(0);
    settle();
    EXPECT_EQ(logged("File is corrupted!"), 1);
    // Read back from the disk, so both the archive and its unpack folder must bear the name
    // exactly as listed.
    EXPECT_EQ(temporaryFolderNames(), (Names{stem, filename}));

    // Lifts the shortened size too, so the second tap gets the whole archive. It meets the
    // leftovers of the first try, and the last check wants those gone as well.
    server().clearFaults();
    tapAccessory(0);
    settle();
    EXPECT_EQ(status(0), Package::kInstalled);
    EXPECT_EQ(backgroundNames(), Names{"one.jpg"});
    EXPECT_EQ(PackageService::sharedPackageService().allSavedPackages().at(0).filename(), filename);
    EXPECT_EQ(temporaryFolderNames(), Names{});
}

// An unescaped # would start the fragment of a URL and cut the name off; the accent is two bytes
// of UTF-8. The longest name is 242 + 4 = 246 bytes, 9 below the 255 that common file systems
// allow.
INSTANTIATE_TEST_SUITE_P(
    Unusual, PackageNameTest,
    ::testing::Values(NameCase{"SpaceHashAndAccent", "a b#\xc3\xa9.zip"},
                      // The longest a list may name: the client's side file takes the rest.
                      NameCase{"Longest", std::string(242, 'n') + ".zip"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Where the archive comes from.

struct ScreenClassCase {
    const char* name;
    testsupport::TestDevice device;
    // The part of the path that depends on the display, as in
    // pindrel/resources/iphone_retina/a.zip.
    const char* folder;
};

class PackageScreenClassTest : public PackageDownloadTest, public ::testing::WithParamInterface<ScreenClassCase> {};

// Installing proves little here, since the archive is offered under both folders; the path of the
// one request shows which was chosen.
TEST_P(PackageScreenClassTest, ArchiveComesFromTheFolderOfTheDisplay)
{
    useDevice(GetParam().device);
    offer({"a.zip"}, {"a1.jpg"});
    openList();
    tapAccessory(0);
    settle();
    EXPECT_EQ(requestsFor("/a.zip"), Names{"GET " + packagePath("a.zip", GetParam().folder)});
    EXPECT_EQ(status(0), Package::kInstalled);
}

// The tablet shares the folder of the plain phone; just the double-density display has its own.
INSTANTIATE_TEST_SUITE_P(
    Displays, PackageScreenClassTest,
    ::testing::Values(ScreenClassCase{"Phone", testsupport::TestDevice::Phone, "iphone"},
                      ScreenClassCase{"DoubleDensityPhone", testsupport::TestDevice::DoubleDensityPhone, "iphone_retina"},
                      ScreenClassCase{"Tablet", testsupport::TestDevice::Tablet, "iphone"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
