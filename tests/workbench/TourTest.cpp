// The run command on a machine without a display: scripts/run.sh over this build tree runs the demo
// tour headlessly with the reference content server, and says where the wallpaper and the
// screenshots are.

#include "platform/base/FileManager.h"
#include "platform/media/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/workbench/ScenarioProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

const fs::path kBuildTree = fs::path(PINDREL_APP_PATH).parent_path().parent_path();
const fs::path kSourceTree = fs::path(WORKBENCH_SCENARIO_DIR).parent_path().parent_path().parent_path();

// run.sh started in the folder as a person without a display starts it, with a home of its own.
ScenarioOutcome runWithoutDisplay(const std::string& folder, const std::string& arguments = "")
{
    return runCommand("cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + folder + "/home' XDG_DATA_HOME='"
                      + folder + "/home/.local/share' PINDREL_BUILD_DIR='" + kBuildTree.string() + "' '"
                      + (kSourceTree / "scripts/run.sh").string() + "' " + arguments);
}

std::string valueAfter(const std::string& output, const std::string& label)
{
    std::smatch match;
    if (std::regex_search(output, match, std::regex(label + "[^\n]*: ([^\n]+)")))
        return match[1];
    return "";
}

std::vector<std::string> screenshotsOf(const std::string& scenario)
{
    std::vector<std::string> names;
    std::istringstream lines(base::FileManager::contentsAtPath(WORKBENCH_SCENARIO_DIR "/" + scenario).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("screenshot ", 0) == 0)
            names.push_back(line.substr(11));
    }
    return names;
}

void expectBuilt()
{
    ASSERT_TRUE(fs::exists(kBuildTree / "tools/content-server/content-server")) << "build content-server first";
    ASSERT_TRUE(fs::exists(kBuildTree / "content/demo/pindrel")) << "build pindrel_demo_content first";
}

// On a phone (the default) and on a tablet, each with the steps laid out for its screen.
TEST(TourTest, WithoutADisplayTheTourMakesAWallpaperAndAScreenshotOfEveryStep)
{
    ASSERT_NO_FATAL_FAILURE(expectBuilt());
    struct Case {
        const char* arguments;
        const char* scenario;
        media::Image::PixelSize size;
    };
    const Case cases[] = {
        {"", "tour.scenario", {640, 960}},
        {"--device ipad", "tour-ipad.scenario", {768, 1024}},
        {"--device=ipad", "tour-ipad.scenario", {768, 1024}},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.scenario);
        testsupport::TemporaryFolder folder;
        auto outcome = runWithoutDisplay(folder.path(), run.arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.output;

        fs::path wallpaper = valueAfter(outcome.output, "The wallpaper it made");
        ASSERT_TRUE(wallpaper.is_absolute()) << outcome.output;
        auto picture = media::Image::fromFile(wallpaper.string());
        ASSERT_TRUE(picture) << wallpaper;
        EXPECT_EQ(picture->pixelSize(), run.size);

        // Every step's screenshot, numbered in order, in a folder of the one run.sh was started in.
        fs::path shots = valueAfter(outcome.output, "A screenshot of each step");
        ASSERT_TRUE(shots.is_absolute()) << outcome.output;
        EXPECT_EQ(fs::canonical(shots.parent_path()), fs::canonical(fs::path(folder.path()) / "pindrel-tour"));
        EXPECT_EQ(fs::canonical(wallpaper.parent_path().parent_path().parent_path()), fs::canonical(shots));
        auto names = screenshotsOf(run.scenario);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names, screenshotsOf("tour.scenario")) << "both tours show the same steps";
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1) + "-";
            EXPECT_EQ(names[i].rfind(number, 0), 0u) << names[i];
            auto shot = media::Image::fromFile((shots / names[i]).string());
            ASSERT_TRUE(shot) << names[i];
            EXPECT_EQ(shot->pixelSize(), run.size) << names[i];
        }
    }
}

// A step that does not hold ends the run with the line that failed and keeps what the tour made;
// arguments Pindrel does not take end it before it starts, leaving no tour folder. The tour never
// takes over a data folder it is given.
TEST(TourTest, ATourThatCannotGoOnSaysWhereItStopped)
{
    ASSERT_NO_FATAL_FAILURE(expectBuilt());
    struct Case {
        const char* arguments;
        const char* said;
        bool folderKept;
    };
    const Case cases[] = {
        {"--content-server http://127.0.0.1:1 --data-dir mine", "wait-for-text night-sky.zip", true},
        {"--device ipod", "unknown device 'ipod'", false},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.arguments);
        testsupport::TemporaryFolder folder;
        auto outcome = runWithoutDisplay(folder.path(), tried.arguments);
        EXPECT_NE(outcome.status, 0) << outcome.output;
        EXPECT_NE(outcome.output.find(tried.said), std::string::npos) << outcome.output;
        EXPECT_FALSE(fs::exists(folder.path() + "/mine"));
        fs::path tours = fs::path(folder.path()) / "pindrel-tour";
        bool kept = fs::exists(tours) && !fs::is_empty(tours);
        EXPECT_EQ(kept, tried.folderKept) << outcome.output;
    }
}

} // namespace
} // namespace workbenchtest
