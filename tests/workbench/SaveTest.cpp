/*
 * Taps the save button in the running application and examines the files that land in the album
 * folder, the alert that follows and the state of the bars and arrows. Each test seeds, launches
 * and saves, then reads the album back from disk, so the whole way from tap to file is covered.
 * The album lies under the pictures directory set in StandardPaths, which one test redirects to
 * make the write fail. An alert stays up after a save until dismissAlert taps it away.
 */
#include "platform/base/FileManager.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/media/Image.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/support/TestPictures.h"
#include "platform/ui/View.h"
#include "tests/support/MainScreenFixture.h"
#include "workbench/ViewTags.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ViewTags;
using testsupport::TestDevice;

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

class SaveTest : public MainScreenFixture {
protected:
    std::string albumPath() const { return base::StandardPaths::picturesDirectory() + "/Pindrel"; }

    // Gives an empty list when the folder does not exist, since the error code keeps the iterator
    // from throwing. Directory order is unspecified, hence the sort.
    std::vector<std::string> albumFiles() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(albumPath(), error))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // A file that cannot be opened gives an empty string, so callers first check that the file is
    // there.
    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The save button is the second of the navigation bar's row (its third view, after the first
    // button's caption).
    void tapSave()
    {
        person().tapView(*taggedInBar(kButtonRow)->subviews().at(2));
        wait(1);
    }

    void dismissAlert()
    {
        ui::View* ok = host::ViewFinder::findVisibleShowingText("ok");
        // A fatal assertion in a helper leaves only the helper; the calling test still goes on.
        ASSERT_NE(ok, nullptr);
        person().tapView(*ok);
        wait(1);
    }
};

TEST_F(SaveTest, SavedPictureIsOneScreenAtTheDevicesPixels)
{
    struct Case {
        TestDevice device;
        media::Image::PixelSize expected;
    };
    // The double density phone has the phone's 320 x 480 points at two pixels each, which gives
    // 640 x 960.
    const Case cases[] = {
        {TestDevice::DoubleDensityPhone, {640, 960}},
        {TestDevice::Phone, {320, 480}},
        {TestDevice::Tablet, {768, 1024}},
    };
    for (const auto& c : cases) {
        std::error_code error;
        // Clears the pictures of the device before, so that the count of one below speaks for this
        // device alone. A missing folder is no error here.
        fs::remove_all(albumPath(), error);
        SCOPED_TRACE(testing::Message() << "device " << static_cast<int>(c.device));
        writeSeed({}, c.device);
        seedNow();
        launch(c.device);
        tapSave();
        auto files = albumFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(fs::path(files[0]).extension(), ".png");
        auto picture = media::Image::fromFile(files[0]);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelSize(), c.expected);
        // Each device needs a fresh application, so the fixture is taken down and set up by hand.
        // The last SetUp leaves it ready for the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(SaveTest, PictureShowsTheCompositionWhereTheBarsAndArrowsWereWhichComeBackAsTheyWere)
{
    writeSeed({.backgrounds = 3, .frameHeights = {270}});
    seedNow();
    launch();
    // Hidden before the save, so the checks below can tell bringing back the earlier state from
    // simply showing everything.
    ASSERT_TRUE(tagged(kBackwardArrow)->isHidden());
    tapSave();
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    auto picture = media::Image::fromFile(files[0]);
    ASSERT_TRUE(picture);
    // The test background is a smooth gradient (green rising downwards): where the toolbar, the
    // navigation bar and the forward arrow stood, the picture goes on as smoothly as next to them.
    QImage pixels = QImage::fromData(QByteArray::fromStdString(bytesOf(files[0])));
    auto green = [&](int x, int y) { return qGreen(pixels.pixel(x, y)); };
    auto red = [&](int x, int y) { return qRed(pixels.pixel(x, y)); };
    EXPECT_GT(green(160, 470), 200) << "toolbar in the picture";
    EXPECT_GT(red(160, 30), 100) << "navigation bar in the picture";
    // Both points lie in the same row, where the gradient hardly changes: x = 304 is under the
    // arrow, x = 280 just beside it.
    EXPECT_NEAR(green(304, 240), green(280, 240), 12) << "forward arrow in the picture";

    EXPECT_FALSE(tagged(kToolbar)->isHidden());
    EXPECT_FALSE(tagged(kScrollIndicator)->isHidden());
    EXPECT_TRUE(tagged(kBackwardArrow)->isHidden());
    EXPECT_FALSE(tagged(kForwardArrow)->isHidden());
    EXPECT_FALSE(delegate_->navController()->isNavigationBarHidden());
    EXPECT_NE(host::ViewFinder::findVisibleShowingText("save.alert.title"), nullptr);
}

TEST_F(SaveTest, TwoSavesGiveTwoEqualFilesAndTwoConfirmations)
{
    writeSeed({});
    seedNow();
    launch();
    tapSave();
    // The first confirmation has to go, or the one found after the second save could be the old
    // one.
    dismissAlert();
    tapSave();
    ASSERT_NE(host::ViewFinder::findVisibleShowingText("save.alert.title"), nullptr);
    dismissAlert();
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 2u);
    // Equal bytes show that hiding and restoring the bars for the first save left no trace in the
    // second picture.
    EXPECT_EQ(bytesOf(files[0]), bytesOf(files[1]));
}

TEST_F(SaveTest, FailedAlbumWriteIsReportedAndNeverConfirmed)
{
    writeSeed({});
    seedNow();
    launch();
    // A Pictures folder under a plain file cannot be made, not even by root.
    testsupport::writeFile(dataDir() + "/not-a-folder", "x");
    // Set after the launch, so the save has to look the directory up when it writes.
    base::StandardPaths::setPicturesDirectory(dataDir() + "/not-a-folder/Pictures");
    tapSave();
    EXPECT_EQ(host::ViewFinder::findVisibleShowingText("save.alert.title"), nullptr);
    EXPECT_NE(host::ViewFinder::findVisibleShowingText("save.failed.title"), nullptr);
    // The alert names the problem in the album's own words.
    EXPECT_NE(host::ViewFinder::findVisible([](const ui::View& view) {
                  return view.displayedText().find("not-a-folder") != std::string::npos;
              }),
              nullptr);
    // The bars must come back on the failing path too, not only after a confirmed save.
    EXPECT_FALSE(tagged(kToolbar)->isHidden());
    EXPECT_FALSE(tagged(kScrollIndicator)->isHidden());
    EXPECT_FALSE(delegate_->navController()->isNavigationBarHidden());
}

} // namespace
} // namespace workbenchtest
