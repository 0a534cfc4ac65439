// The application as its own process, headless, driven by the scenario files beside this test.

#include "platform/media/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/workbench/ScenarioProcess.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

// The content server is a closed loopback port, so that no run ever reaches the real one.
constexpr const char* kNoContentServer = "http://127.0.0.1:1";

// A missing album gives an empty list instead of an exception, so a run that saved nothing fails
// on the count. The order is unspecified, which is enough for callers that expect a single
// picture.
std::vector<fs::path> albumPictures(const std::string& folder)
{
    std::vector<fs::path> pictures;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder + "/Pictures/Pindrel", error))
        pictures.push_back(entry.path());
    return pictures;
}

TEST(ScenarioTest, FirstLaunchSeedsThenLaterLaunchesOpenAtOnce)
{
    for (const char* device : {"iphone", "iphone-retina", "ipad"}) {
        SCOPED_TRACE(device);
        // One new folder for each device, shared by both runs: the second launch must find the
        // data the first one left.
        testsupport::TemporaryFolder folder;
        auto first = runScenario(folder.path(), "first-launch.scenario", device, kNoContentServer);
        // The process's output is attached to the failure, as it is the only trace of which step
        // went wrong.
        EXPECT_EQ(first.status, 0) << first.output;
        auto later = runScenario(folder.path(), "later-launch.scenario", device, kNoContentServer);
        EXPECT_EQ(later.status, 0) << later.output;
    }
}

TEST(ScenarioTest, DesignIsSavedAsOneScreenSizedPicture)
{
    testsupport::TemporaryFolder folder;
    // runScenario makes this folder the working directory, so the photo lies beside the data and
    // Pictures folders.
    testsupport::writeFile(folder.path() + "/photo.jpg", testsupport::jpegBytes(2048, 1536));
    auto outcome = runScenario(folder.path(), "design-and-save.scenario", "iphone-retina", kNoContentServer);
    // Fatal, because the pictures of a run that broke off would say nothing about saving.
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    auto pictures = albumPictures(folder.path());
    ASSERT_EQ(pictures.size(), 1u);
    auto picture = media::Image::fromFile(pictures[0].string());
    ASSERT_TRUE(picture);
    // One screen of 320 x 480 points at two pixels a point.
    EXPECT_EQ(picture->pixelSize(), (media::Image::PixelSize{640, 960}));
}

TEST(ScenarioTest, WorkbenchesOfTheDocumentationStillOpen)
{
    testsupport::TemporaryFolder folder;
    testsupport::writeFile(folder.path() + "/photo.jpg", testsupport::jpegBytes(1600, 1200));
    auto outcome = runScenario(folder.path(), "workbenches.scenario", "iphone-retina", kNoContentServer);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    for (const char* name : {"workbench-photo.png", "workbench-frame.png", "workbench-background.png"}) {
        // The screenshots are looked for in the working folder itself, not in the album. A shot
        // that is missing or unreadable stops the test with its name.
        auto shot = media::Image::fromFile(folder.path() + "/" + name);
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->pixelSize(), (media::Image::PixelSize{640, 960})) << name;
    }
}

TEST(ScenarioTest, CompositionWithDecorationsIsPreviewedAndSaved)
{
    testsupport::TemporaryFolder folder;
    testsupport::writeFile(folder.path() + "/photo.jpg", testsupport::jpegBytes(1600, 1200));
    auto outcome = runScenario(folder.path(), "decorations.scenario", "iphone-retina", kNoContentServer);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // The two screenshots below do not count here, since they lie outside the album folder; only
    // the saved composition does.
    EXPECT_EQ(albumPictures(folder.path()).size(), 1u);
    for (const char* name : {"workbench-decorations.png", "preview-decorations.png"}) {
        auto shot = media::Image::fromFile(folder.path() + "/" + name);
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->pixelSize(), (media::Image::PixelSize{640, 960})) << name;
    }
}

// About with the demo content's banners and Help with its page, as the documentation shows them.
TEST(ScenarioTest, AboutAndHelpOfTheDocumentationShowTheDemoContent)
{
    // Beside the bundle in the build tree: the demo content the reference server serves.
    const std::string demoContent = std::string(PINDREL_BUILD_BUNDLE_DIR) + "/../content/demo";
    // The demo content comes from a separate build target, so its absence is reported here rather
    // than as a puzzling failure of the scenario.
    ASSERT_TRUE(fs::exists(demoContent + "/ads/Pindrel.zip")) << "build pindrel_demo_content first";
    // Takes the place of the closed port used by the other tests. It must live until runScenario
    // returns, which is when the process has ended.
    contentserver::ContentServer server(demoContent);
    ASSERT_TRUE(server.start());
    testsupport::TemporaryFolder folder;
    auto outcome = runScenario(folder.path(), "about-and-help.scenario", "iphone-retina", server.baseURL());
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::error_code error;
    // With the error code a missing folder yields an end iterator and a distance of 0, so the
    // check below fails on the count instead of an exception.
    auto banners = std::distance(fs::directory_iterator(folder.path() + "/data/.myDoc/ads", error), fs::directory_iterator());
    EXPECT_EQ(banners, 3) << "the demo archive's banners arrived";
    for (const char* name : {"about.png", "help.png"}) {
        auto shot = media::Image::fromFile(folder.path() + "/" + name);
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->pixelSize(), (media::Image::PixelSize{640, 960})) << name;
    }
}

} // namespace
} // namespace workbenchtest
