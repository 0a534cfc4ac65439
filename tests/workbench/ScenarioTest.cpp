// The application as its own process, headless, driven by the scenario files beside this test.

#include "platform/media/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs pindrel in the folder with its data, Pictures and a photo to pick all inside it. The content
// server is a closed loopback port, so that no run ever reaches the real one.
Outcome runScenario(const std::string& folder, const std::string& scenario, const std::string& device)
{
    std::string command = "cd '" + folder + "' && '" PINDREL_APP_PATH "' --headless --device " + device
                          + " --data-dir data --pictures-dir Pictures --content-server http://127.0.0.1:1 --script '" WORKBENCH_SCENARIO_DIR "/"
                          + scenario + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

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
        testsupport::TemporaryFolder folder;
        auto first = runScenario(folder.path(), "first-launch.scenario", device);
        EXPECT_EQ(first.status, 0) << first.output;
        auto later = runScenario(folder.path(), "later-launch.scenario", device);
        EXPECT_EQ(later.status, 0) << later.output;
    }
}

TEST(ScenarioTest, DesignIsSavedAsOneScreenSizedPicture)
{
    testsupport::TemporaryFolder folder;
    testsupport::writeFile(folder.path() + "/photo.jpg", testsupport::jpegBytes(2048, 1536));
    auto outcome = runScenario(folder.path(), "design-and-save.scenario", "iphone-retina");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    auto pictures = albumPictures(folder.path());
    ASSERT_EQ(pictures.size(), 1u);
    auto picture = media::Image::fromFile(pictures[0].string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelSize(), (media::Image::PixelSize{640, 960}));
}

TEST(ScenarioTest, WorkbenchesOfTheDocumentationStillOpen)
{
    testsupport::TemporaryFolder folder;
    testsupport::writeFile(folder.path() + "/photo.jpg", testsupport::jpegBytes(1600, 1200));
    auto outcome = runScenario(folder.path(), "workbenches.scenario", "iphone-retina");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    for (const char* name : {"workbench-photo.png", "workbench-frame.png", "workbench-background.png"}) {
        auto shot = media::Image::fromFile(folder.path() + "/" + name);
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->pixelSize(), (media::Image::PixelSize{640, 960})) << name;
    }
}

} // namespace
} // namespace workbenchtest
