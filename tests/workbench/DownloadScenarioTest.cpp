// Downloading packages end to end: the application as its own process, headless, against the
// reference content server started here on a loopback port.

#include "platform/base/FileManager.h"
#include "platform/media/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ZipBuilder.h"
#include "tests/workbench/ScenarioProcess.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

// The appid a run registers with when its data folder holds no settings that name another, as the
// third run of the last test shows.
constexpr const char* kShippedStoreIdentifier = "598820417";

// The reference server over a content folder of the test's own, with its push log beside it.
class ServedContent {
public:
    ServedContent()
    {
        server_ = std::make_unique<contentserver::ContentServer>(folder_.path());
        // The log path is set before the server starts, so it is in place for the first request.
        server_->setPushLogPath(pushLogPath());
        // An empty result means the server did not start; isServing reports it, and the tests
        // check that before using the address.
        port_ = server_->start();
    }

    bool isServing() const { return port_.has_value(); }
    std::string baseURL() const { return server_->baseURL(); }
    std::string resources() const { return folder_.path() + "/pindrel/resources"; }
    std::string pushLogPath() const { return folder_.path() + "/push.log"; }
    std::string pushLog() const { return base::FileManager::contentsAtPath(pushLogPath()).value_or(""); }

private:
    // Declared ahead of the server, so the folder exists when the server is built on it and
    // outlives it on destruction.
    testsupport::TemporaryFolder folder_;
    std::unique_ptr<contentserver::ContentServer> server_;
    std::optional<int> port_;
};

// Reads the file names straight from the database of a finished run, in id order, which is the
// order of insertion the test relies on. A database that can't be opened gives an empty list.
std::vector<std::string> backgroundRows(const std::string& dataFolder)
{
    std::vector<std::string> names;
    sqlite3* database = nullptr;
    std::string path = dataFolder + "/.myDoc/db/db.sqlite";
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "SELECT filename FROM backgrounds ORDER BY id", -1, &statement, nullptr);
        // Had the query failed to compile, the statement would still be null; stepping it returns
        // an error, so the loop ends at once, and finalizing null does nothing.
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // Closed after a failed open too, because SQLite usually hands out a handle even then; closing
    // null has no effect.
    sqlite3_close(database);
    return names;
}

std::vector<fs::path> albumPictures(const std::string& folder)
{
    std::vector<fs::path> pictures;
    std::error_code error;
    // With the error code passed in, a missing folder yields an empty list instead of an
    // exception, and the caller's size check reports it. The order of the entries is unspecified.
    for (const auto& entry : fs::directory_iterator(folder + "/Pictures/Pindrel", error))
        pictures.push_back(entry.path());
    return pictures;
}

// How much of the picture shows the test gradient of a full double-density screen where it is.
double shareShowingTheGradient(const media::Image& picture)
{
    QImage pixels = QImage::fromData(*picture.pngData());
    // A picture of another size scores 0, since the expected colours are computed for exactly 640
    // by 960.
    if (pixels.size() != QSize(640, 960))
        return 0;
    int matching = 0;
    int looked = 0;
    // Looking at every eighth pixel both ways makes 120 rows of 80, or 9600 samples.
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 640; x += 8) {
            QColor seen = pixels.pixelColor(x, y);
            QColor expected = testsupport::gradientColourAt(x, y, 640, 960);
            ++looked;
            // The test pictures pass through JPEG, so a channel may be off by up to 23 and still
            // match; all three channels must.
            matching += std::abs(seen.red() - expected.red()) < 24 && std::abs(seen.green() - expected.green()) < 24
                        && std::abs(seen.blue() - expected.blue()) < 24;
        }
    }
    return double(matching) / looked;
}

// Takes what stands between "token=" and the end of the line. In "appid=7 token=ab\n" the name is
// at 8 and the line break at 16, so 16 - 8 - 6 leaves 2 characters. With no line break the count
// is huge and substr stops at the end of the text.
std::string tokenIn(const std::string& logLine)
{
    auto at = logLine.find("token=");
    return at == std::string::npos ? "" : logLine.substr(at + 6, logLine.find('\n', at) - at - 6);
}

// Serves two packages of two pictures each, lets the application run a scenario that downloads
// them, then inspects what the run left behind: the database rows, the picture in the album and
// the server's push log.
TEST(DownloadScenarioTest, TwoDownloadedPackagesBecomeBackgroundsToDesignWith)
{
    ServedContent content;
    ASSERT_TRUE(content.isServing());
    std::string packages = content.resources() + "/iphone_retina";
    ASSERT_TRUE(base::FileManager::createDirectory(packages, true));
    ASSERT_TRUE(testsupport::ZipBuilder()
                    .add("spring_meadow.jpg", testsupport::jpegBytes(640, 960))
                    .add("spring_blossom.jpg", testsupport::jpegBytes(640, 960))
                    .writeTo(packages + "/spring.zip"));
    ASSERT_TRUE(testsupport::ZipBuilder()
                    .add("winter_frost.jpg", testsupport::jpegBytes(640, 960))
                    .add("winter_pines.jpg", testsupport::jpegBytes(640, 960))
                    .writeTo(packages + "/winter.zip"));
    // Spring stands before winter in the list, and the rows are expected in that same order.
    testsupport::writeFile(content.resources() + "/packages.json",
                           R"([{"filename": "spring.zip", "description": "Spring meadows", "type": 1},)"
                           R"( {"filename": "winter.zip", "description": "Winter woods", "type": 1}])");

    testsupport::TemporaryFolder folder;
    auto outcome = runScenario(folder.path(), "download-and-design.scenario", "iphone-retina", content.baseURL());
    ASSERT_EQ(outcome.status, 0) << outcome.output;

    // After the starter backgrounds, in the order the packages were installed.
    auto rows = backgroundRows(folder.path() + "/data");
    ASSERT_GE(rows.size(), 4u);
    // The number of starter backgrounds is not fixed here, so just the last four rows are
    // compared.
    std::vector<std::string> added(rows.end() - 4, rows.end());
    // Each pair is sorted by itself: the order of pictures within a package is left open, but both
    // of spring's must still come before both of winter's. Sorting the four together would hide a
    // wrong package order.
    std::sort(added.begin(), added.begin() + 2);
    std::sort(added.begin() + 2, added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"spring_blossom.jpg", "spring_meadow.jpg", "winter_frost.jpg",
                                               "winter_pines.jpg"}));
    auto pictures = albumPictures(folder.path());
    ASSERT_EQ(pictures.size(), 1u);
    auto saved = media::Image::fromFile(pictures[0].string());
    ASSERT_TRUE(saved);
    // More than 2880 of the 9600 samples must match, which leaves room for other parts of the
    // design to cover the background.
    EXPECT_GT(shareShowingTheGradient(*saved), 0.3) << "the saved design shows the first new background";
    // The space in front and " token=" behind make the number match as a whole, not as part of a
    // longer one.
    EXPECT_NE(content.pushLog().find(std::string(" appid=") + kShippedStoreIdentifier + " token="), std::string::npos)
        << content.pushLog();
}

// A run over a data folder is one installation: its own settings (never those of the person who
// runs it) and one device token, another data folder another.
TEST(DownloadScenarioTest, AScriptedRunRegistersAsTheDeviceOfItsDataFolder)
{
    ServedContent content;
    ASSERT_TRUE(content.isServing());
    testsupport::TemporaryFolder folder;
    testsupport::TemporaryFolder personsConfig;
    // Two settings files compete: 4242 in the data folder and 1 in the folder that stands for the
    // person's own configuration. A run that read the wrong one would register with appid 1.
    for (const auto& [settingsFolder, identifier] :
         {std::pair{folder.path() + "/data/config", 4242}, std::pair{personsConfig.path() + "/Pindrel", 1}}) {
        base::FileManager::createDirectory(settingsFolder, true);
        testsupport::writeFile(settingsFolder + "/settings.plist",
                               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>StoreIdentifier</key><integer>"
                                   + std::to_string(identifier) + "</integer></dict></plist>");
    }
    // Points the runs at the person's folder, so that reading it by mistake is possible and would
    // show.
    std::string environment = "XDG_CONFIG_HOME='" + personsConfig.path() + "'";
    testsupport::TemporaryFolder otherFolder;

    // The order counts, because line n of the push log is taken to come from run n: two runs over
    // one folder, then a first run over another.
    const std::pair<std::string, const char*> runs[] = {{folder.path(), "first-launch.scenario"},
                                                        {folder.path(), "later-launch.scenario"},
                                                        {otherFolder.path(), "first-launch.scenario"}};
    for (const auto& [runIn, scenario] : runs) {
        auto outcome = runScenario(runIn, scenario, "iphone-retina", content.baseURL(), environment);
        ASSERT_EQ(outcome.status, 0) << scenario << ": " << outcome.output;
    }
    std::vector<std::string> lines;
    std::string log = content.pushLog();
    // Cuts the log after each line break and keeps the break in the piece, where tokenIn looks for
    // it. Text after the last break would be dropped.
    for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(log.substr(start, end - start + 1));
    // Three runs and three lines mean that each launch registers once, the later one included.
    ASSERT_EQ(lines.size(), 3u) << log;
    EXPECT_NE(lines[0].find(" appid=4242 token="), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find(std::string(" appid=") + kShippedStoreIdentifier + " token="), std::string::npos)
        << lines[2];
    EXPECT_EQ(tokenIn(lines[0]).size(), 64u);
    // The second run reuses the first one's folder and must present the same token.
    EXPECT_EQ(tokenIn(lines[1]), tokenIn(lines[0]));
    // A token that was the same for every installation would pass the check above but fail here.
    EXPECT_NE(tokenIn(lines[2]), tokenIn(lines[0]));
}

} // namespace
} // namespace workbenchtest
