/*
 * Checks how the download screen turns the server's JSON list into package records and table rows,
 * from the first request through refreshes, unusable bodies, failures and time-outs. A test sets
 * what the server holds with writeListBody, writeList or offer, requests the list, and then
 * compares the screen's records with the cells and accessories in its table. Records of installed
 * packages go into the shared PackageService before the list is opened, so that their rows can be
 * matched by file name. Stalled requests keep a list or a download in flight, which lets a test
 * grow the list or move the clock midway.
 */
#include "tests/packages/DownloadFixture.h"

#include "packages/PackageService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

#include <tuple>

using contentserver::Fault;

namespace {

class PackageListTest : public packagestest::DownloadFixture {
protected:
    using Row = std::tuple<std::string, std::string, std::string, int, int>; // name, size, description, type, status

    // Flattens the records into tuples so that one comparison covers every row's values and the
    // row order. Comparing the vectors themselves would compare shared_ptr addresses, which tells
    // only whether the records are the same objects.
    static std::vector<Row> rowsOf(const std::vector<std::shared_ptr<Package>>& packages)
    {
        std::vector<Row> rows;
        for (const auto& package : packages)
            rows.emplace_back(package->filename(), package->filesize(), package->description(), package->type(),
                              package->status());
        return rows;
    }

    // Seeds a database record only: nothing is downloaded and no package file is made. Call it
    // before the list is opened, as the row's status is checked right after that.
    static void saveInstalled(const std::string& filename)
    {
        Package package;
        package.setFilename(filename);
        package.setStatus(Package::kInstalled);
        package.setType(Package::kBackgrounds);
        PackageService::sharedPackageService().savePackage(package);
    }

    // The code is matched together with the space behind it, so "1" does not match a line with
    // Code=10. rfind from position 0 accepts the text only at the start of a line, and the
    // user-info part and the list's script name must stand in that same line.
    bool loggedListError(const std::string& code) const
    {
        for (const auto& line : log().lines()) {
            if (line.rfind("Error Error Domain=net Code=" + code + " ", 0) == 0
                && line.find(", {") != std::string::npos && line.find("get_res_lists.php") != std::string::npos)
                return true;
        }
        return false;
    }

    // Faults are set under this path, so it must stay the one the client requests; otherwise the
    // stalls and error pages here would not touch the list request.
    static constexpr const char* kListPath = "pindrel/resources/get_res_lists.php";
};

TEST_F(PackageListTest, FirstListOfNoPackagesShowsNoRowsUnderTheDownloadTitle)
{
    // An empty array is a valid list, which separates "no list yet" from "a list of nothing":
    // packages() has no value before the request and holds an empty vector after it. The table has
    // to answer with zero rows in both states.
    writeListBody("[]");
    EXPECT_FALSE(screen().packages().has_value());
    EXPECT_EQ(screen().title(), "download.loading");
    EXPECT_EQ(screen().tableView().numberOfRowsInSection(0), 0);
    const auto& done = screen().navigationItem().rightBarButtonItem();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title(), "done");
    EXPECT_EQ(done->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_FALSE(screen().tableView().allowsSelection());

    openList();
    ASSERT_TRUE(screen().packages().has_value());
    EXPECT_TRUE(screen().packages()->empty());
    EXPECT_EQ(screen().title(), "download.title");
    EXPECT_EQ(screen().tableView().numberOfRowsInSection(0), 0);
}

TEST_F(PackageListTest, RowsShowEachPackageAndMarkThoseInstalledByTheirExactName)
{
    // The saved name differs from the first listed one only in its capital letter, so matching
    // without regard to case would mark row 0 as well. The saved gone.zip is not in the list and
    // must not add a row.
    saveInstalled("Summer.zip");
    saveInstalled("gone.zip");
    // The type comes once as a number and once as a numeric string; both must end up as integers
    // in the records.
    writeListBody(R"([{"filename": "summer.zip", "size": "1.2 MB", "description": "Beach", "type": 1},
                      {"filename": "Summer.zip", "size": "850 KB", "description": "Dunes", "type": "2"}])");
    openList();

    ASSERT_TRUE(screen().packages().has_value());
    EXPECT_EQ(rowsOf(*screen().packages()), (std::vector<Row>{{"summer.zip", "1.2 MB", "Beach", 1, Package::kAvailable},
                                                              {"Summer.zip", "850 KB", "Dunes", 2, Package::kInstalled}}));
    ui::TableViewCell* available = cellAt(0);
    ASSERT_NE(available, nullptr);
    EXPECT_EQ(available->reuseIdentifier(), "Cell");
    EXPECT_EQ(available->style(), ui::TableViewCellStyle::Subtitle);
    EXPECT_EQ(available->textLabel()->text(), "summer.zip");
    EXPECT_EQ(available->textLabel()->font(), ui::Font::boldSystemFontOfSize(15));
    EXPECT_EQ(available->detailTextLabel()->text(), "Beach (1.2 MB)");
    EXPECT_EQ(available->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    // The cast gives null for a missing accessory as well as for one of another kind, so the
    // assertion below covers both.
    auto* button = dynamic_cast<ui::Button*>(available->accessoryView().get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().size, (ui::Size{80, 30}));
    EXPECT_EQ(button->tag(), 0);
    EXPECT_EQ(button->titleForState(ui::ControlStateNormal), "download.title");
    EXPECT_EQ(button->titleFont(), ui::Font::boldSystemFontOfSize(13));
    ASSERT_TRUE(button->backgroundImageForState(ui::ControlStateNormal).has_value());
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal)->source(), "download_btn.png");

    auto* check = dynamic_cast<ui::ImageView*>(accessoryAt(1));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->image().has_value());
    EXPECT_EQ(check->image()->source(), "check_green.png");

    // Rows take no selection: a tap on the title neither selects nor downloads.
    tapAt(available->textLabel());
    EXPECT_FALSE(screen().tableView().indexPathForSelectedRow().has_value());
    EXPECT_EQ(screen().packages()->at(0)->status(), Package::kAvailable);
}

TEST_F(PackageListTest, EntriesAreReadByTheirValueTypesAndThoseThatCannotNameTheirFilesAreLeftOut)
{
    // The client downloads into the name with ".download" added, which must stay within 255 bytes.
    const std::string longest = std::string(242, 'n') + ".zip";
    // The longest name has 242 + 4 = 246 bytes, and the 9 of ".download" bring it to exactly 255,
    // so it stays. With one more "n" the total is 256 and the entry is dropped. Names that are
    // absent, not strings, empty, made of dots alone, without a stem or an extension, or with a
    // slash or backslash are dropped too, as are array elements that are not objects.
    writeListBody(R"([
        {"filename": "a.zip", "size": "1 MB", "description": "A", "type": "2", "extra": [1]},
        {"filename": "b.zip", "size": 1200, "description": 1.5, "type": 2},
        {"filename": "c.zip", "type": "2x"},
        {"filename": "d.zip", "type": "x"},
        {"filename": "e.zip", "type": 2.7},
        {"filename": "f.zip", "type": 1e20, "size": true, "description": null},
        {"filename": "g.zip", "type": " -3"},
        {"filename": "h.zip", "type": [2], "size": {"v": 1}},
        {"filename": ")" + longest + R"("},
        3, "i.zip", null, [{"filename": "j.zip"}],
        {"size": "1 MB"}, {"filename": 7}, {"filename": "../up.zip"}, {"filename": "/abs.zip"},
        {"filename": "dir/x.zip"}, {"filename": "dir\\x.zip"}, {"filename": ""}, {"filename": "."},
        {"filename": ".."}, {"filename": "nodot"}, {"filename": ".zip"}, {"filename": "n)" + longest + R"("}
    ])");
    openList();

    ASSERT_TRUE(screen().packages().has_value());
    const int available = Package::kAvailable;
    // A type is read from its leading number: "2x" gives 2, " -3" gives -3, 2.7 is cut to 2, while
    // "x", an array and the out-of-range 1e20 give 0. Numbers serve as texts, so 1200 becomes
    // "1200", but true, null and objects leave the text empty. A bad field costs only its own
    // value, not the whole entry.
    EXPECT_EQ(rowsOf(*screen().packages()), (std::vector<Row>{
                                                {"a.zip", "1 MB", "A", 2, available},
                                                {"b.zip", "1200", "1.5", 2, available},
                                                {"c.zip", "", "", 2, available},
                                                {"d.zip", "", "", 0, available},
                                                {"e.zip", "", "", 2, available},
                                                {"f.zip", "", "", 0, available},
                                                {"g.zip", "", "", -3, available},
                                                {"h.zip", "", "", 0, available},
                                                {longest, "", "", 0, available},
                                            }));
}

// A reply that cannot be read as an array still ends the loading state with an empty list and the
// normal title. A request that fails without a reply does not;
// FailedListRequestIsLoggedAndChangesNothing covers that.
TEST_F(PackageListTest, BodyThatIsNoArrayGivesAnEmptyFirstList)
{
    struct Case {
        const char* name;
        std::string body;
        Fault fault = Fault::None;
    };
    const Case cases[] = {
        {"an HTML page", "<html><body>Not here</body></html>"},
        {"an object", R"({"filename": "a.zip", "type": 1})"},
        {"nothing", ""},
        {"cut short", R"([{"filename": "a.zip", "type": 1)"},
        {"a server error page", "[]", Fault::ErrorPage500},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        writeListBody(test.body);
        // Clearing first keeps one case's fault from reaching the next, whatever the order of the
        // table.
        server().clearFaults();
        server().setFault(kListPath, test.fault);
        // Each case needs a controller that has no list yet. The shared screen would still hold
        // the previous case's empty list, and the checks would pass without this reply having any
        // effect.
        auto fresh = std::make_shared<DownloadViewController>();
        fresh->updateZipFilelists();
        settle();
        ASSERT_TRUE(fresh->packages().has_value());
        EXPECT_TRUE(fresh->packages()->empty());
        EXPECT_EQ(fresh->title(), "download.title");
    }
}

TEST_F(PackageListTest, ListOfTheSameLengthKeepsTheRowsAndALongerOneRebuildsThem)
{
    offer({"a.zip"});
    offer({"b.zip"});
    // The stall holds the download open after its first bytes, so the row keeps its progress bar
    // while the list is fetched again.
    server().setFault(packagePath("a.zip"), Fault::Stall);
    openList();
    tapAccessory(0);
    auto* bar = dynamic_cast<ui::ProgressView*>(accessoryAt(0));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(runUntil([&] { return bar->progress() > 0; }));
    // This copy shares ownership of the records. They stay alive after the screen drops them, so
    // no new record can take an old address and spoil the pointer comparisons below.
    const auto before = *screen().packages();

    // Both names stay but type and description change. As the count is still two, none of the new
    // values may show up.
    writeList({{"a.zip", Package::kDecorations, "Changed"}, {"b.zip", Package::kDecorations, "Changed"}});
    openList();
    EXPECT_EQ(*screen().packages(), before) << "the same records";
    EXPECT_EQ(rowsOf(before)[0], (Row{"a.zip", before[0]->filesize(), "Pictures", 1, Package::kDownloading}));
    EXPECT_EQ(accessoryAt(0), bar);
    EXPECT_EQ(cellAt(1)->detailTextLabel()->text(), "Pictures (" + before[1]->filesize() + ")");

    // The third package takes the count from two to three, which is what makes the screen build
    // new records.
    offer({"c.zip"});
    openList();
    ASSERT_EQ(screen().packages()->size(), 3u);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(screen().packages()->at(i), before[i]);
    // Statuses come from the list, but for the package still downloading.
    for (const auto& package : *screen().packages()) {
        EXPECT_EQ(package->status(), package->filename() == "a.zip" ? Package::kDownloading : Package::kAvailable)
            << package->filename();
    }
    // The bar is compared by address: the running download keeps its view although the record
    // behind the row is a new object.
    EXPECT_EQ(accessoryAt(0), bar);
    EXPECT_NE(dynamic_cast<ui::Button*>(accessoryAt(1)), nullptr);
}

// Chooses how the download that was pending while the list grew comes to its end.
struct GrownListCase {
    const char* name;
    bool downloadFails;
};

class PackageGrownListTest : public PackageListTest, public ::testing::WithParamInterface<GrownListCase> {};

TEST_P(PackageGrownListTest, PackageStillDownloadingWhenTheListGrowsIsNotDownloadedTwice)
{
    offer({"a.zip"});
    server().setFault(packagePath("a.zip"), Fault::Stall);
    openList();
    tapAccessory(0);
    auto* bar = dynamic_cast<ui::ProgressView*>(accessoryAt(0));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(runUntil([&] { return bar->progress() > 0; }));

    // The package moves down a row in the longer list.
    offer({"b.zip"});
    // Writing the list by hand puts b.zip first, so a.zip goes from row 0 to row 1. A download
    // tied to its row number would now report to the wrong package.
    writeList({{"b.zip"}, {"a.zip"}});
    openList();
    ASSERT_EQ(screen().packages()->size(), 2u);
    // The rebuilt records are kept here so that the later checks show the download's end reaching
    // them, not just the record it was started from.
    const auto grown = *screen().packages();
    EXPECT_EQ(grown[1]->filename(), "a.zip");
    EXPECT_EQ(grown[1]->status(), Package::kDownloading);
    EXPECT_EQ(accessoryAt(1), bar) << "its bar in its new row";
    EXPECT_EQ(grown[0]->status(), Package::kAvailable);
    EXPECT_NE(dynamic_cast<ui::Button*>(accessoryAt(0)), nullptr);
    tapAccessory(1);
    // Gives a mistaken second request time to arrive before the requests are counted.
    settle(0.3);
    EXPECT_EQ(requestsFor("GET " + packagePath("a.zip")).size(), 1u);

    if (GetParam().downloadFails) {
        // One second past the limit makes the stalled download fail. The stall is released only
        // after the checks, or the download could still complete.
        advance(DownloadViewController::kPackageTimeOutSeconds + 1);
        EXPECT_EQ(grown[1]->status(), Package::kAvailable);
        EXPECT_NE(dynamic_cast<ui::Button*>(accessoryAt(1)), nullptr) << "it can be downloaded again";
        server().releaseStalls();
        return;
    }
    server().releaseStalls();
    // The result is not checked here; if the wait runs out, the expectation below reports the
    // actual count.
    runUntil([&] { return finishedDownloads() == 1; });
    EXPECT_EQ(finishedDownloads(), 1);
    EXPECT_EQ(PackageService::sharedPackageService().allSavedPackages().size(), 1u);
    EXPECT_EQ(grown[1]->status(), Package::kInstalled) << "the row of that name shows it installed";
    EXPECT_NE(dynamic_cast<ui::ImageView*>(accessoryAt(1)), nullptr);
}

// The name function makes the test names end in Installed or Failed instead of an index.
INSTANTIATE_TEST_SUITE_P(Endings, PackageGrownListTest,
                         ::testing::Values(GrownListCase{"Installed", false}, GrownListCase{"Failed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackageListTest, FailedListRequestIsLoggedAndChangesNothing)
{
    // Two starting states meet the same failure: this controller never had a list and must stay in
    // its loading state, while the screen has one and must keep the very same records.
    auto first = std::make_shared<DownloadViewController>();
    offer({"a.zip"});
    openList();
    const auto shown = *screen().packages();
    server().stop();

    openList();
    first->updateZipFilelists();
    settle();
    EXPECT_TRUE(loggedListError("1"));
    EXPECT_EQ(*screen().packages(), shown);
    EXPECT_EQ(shown[0]->status(), Package::kAvailable);
    EXPECT_FALSE(first->packages().has_value());
    EXPECT_EQ(first->title(), "download.loading");
}

TEST_F(PackageListTest, ListRequestTimesOutAfterSixtySecondsWithoutProgress)
{
    writeListBody(R"([{"filename": "a.zip", "size": "1 MB", "description": "A", "type": 1}])");
    server().setFault(kListPath, Fault::Stall);
    screen().updateZipFilelists();
    // The request must have reached the server before the clock moves, so that the seconds count
    // against a request already under way.
    ASSERT_TRUE(runUntil([&] { return !requestsFor("get_res_lists.php").empty(); }));
    settle(0.3);

    // The two steps lie on either side of the limit: nothing is logged at 59 seconds, and the
    // time-out, code 2, is there at 61.
    advance(59);
    EXPECT_FALSE(loggedListError("2"));
    advance(2);
    EXPECT_TRUE(loggedListError("2"));
    EXPECT_FALSE(screen().packages().has_value());
    server().releaseStalls();
}

} // namespace
