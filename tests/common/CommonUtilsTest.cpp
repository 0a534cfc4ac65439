/*
 * Checks the folder paths, size arithmetic, name splitting and screen queries of CommonUtils. The
 * folder and screen tests run on AppFixture, which gives them a data folder and lets them switch
 * the device, while the geometry, name and mail tests need neither. Where a rule has several
 * cases, a table is walked in one loop, so a new case is one more row.
 */
#include "common/CommonUtils.h"
#include "platform/base/FileManager.h"
#include "platform/ui/Screen.h"
#include "tests/support/AppFixture.h"

#include <optional>

using base::FileManager;
using testsupport::AppFixture;
using testsupport::TestDevice;

class CommonUtilsFolders : public AppFixture {};

TEST_F(CommonUtilsFolders, FreshDataFolderMakesOnlyWhatIsAskedFor)
{
    // The folder has to be absent at this point, or the check after getDocPath() would not show
    // that the call itself creates it.
    EXPECT_FALSE(FileManager::fileExists(docPath()));
    EXPECT_EQ(CommonUtils::getDocPath(), docPath());
    EXPECT_TRUE(FileManager::fileExists(docPath()));

    EXPECT_EQ(CommonUtils::resourceRootPath(), docPath() + "/resouces");
    EXPECT_EQ(CommonUtils::backgroundResPath(), docPath() + "/resouces/backgrounds");
    EXPECT_EQ(CommonUtils::frameResPath(), docPath() + "/resouces/frames");
    EXPECT_EQ(CommonUtils::decorationResPath(), docPath() + "/resouces/decorations");
    // The resource paths are only computed: asking for them four times above must leave nothing on
    // disk, unlike getDocPath(), which makes its folder.
    EXPECT_FALSE(FileManager::fileExists(CommonUtils::resourceRootPath()));
}

TEST_F(CommonUtilsFolders, CreatingFoldersAreMadeAgainAfterDeletion)
{
    struct Case {
        std::string (*operation)();
        const char* name;
    };
    for (Case folder : {Case{&CommonUtils::getTmpPath, "temp"}, Case{&CommonUtils::getDBFolderPath, "db"},
                        Case{&CommonUtils::getADsPath, "ads"}}) {
        std::string expected = docPath() + "/" + folder.name;
        EXPECT_EQ(folder.operation(), expected);
        EXPECT_TRUE(FileManager::fileExists(expected)) << folder.name;
        // Deleting between two calls shows that the getter looks at the disk each time and does
        // not merely remember having made the folder once.
        FileManager::removeItem(expected);
        folder.operation();
        EXPECT_TRUE(FileManager::fileExists(expected)) << folder.name << " after deletion";
    }
}

TEST(CommonUtilsGeometry, ScaleToTargetSizeFitsInsideKeepingAspect)
{
    struct Case {
        ui::Size target, source, expected;
    };
    // The smaller of the two side ratios scales both sides. For 768 x 512 into 1536 x 1536 the
    // ratios are 2 and 3, so 2 is used and gives 1536 x 1024.
    const Case cases[] = {
        {{1536, 1536}, {768, 512}, {1536, 1024}}, // scaled up
        {{1536, 1536}, {500, 250}, {1536, 768}},
        {{1536, 1536}, {1536, 1536}, {1536, 1536}}, // equal: unchanged
        {{320, 480}, {640, 480}, {320, 240}},       // scaled down by width
        {{320, 480}, {320, 960}, {160, 480}},       // scaled down by height
    };
    for (const auto& c : cases) {
        ui::Size result = CommonUtils::scaleToTargetSize(c.target, c.source);
        EXPECT_FLOAT_EQ(result.width, c.expected.width) << c.source.width << "x" << c.source.height;
        EXPECT_FLOAT_EQ(result.height, c.expected.height) << c.source.width << "x" << c.source.height;
    }
}

TEST(CommonUtilsGeometry, ScaleFactorIsTheSmallerRatio)
{
    EXPECT_FLOAT_EQ(CommonUtils::getScaleFactor({320, 480}, {640, 480}), 0.5f);
    EXPECT_FLOAT_EQ(CommonUtils::getScaleFactor({320, 480}, {320, 480}), 1.0f);
    // The ratios are 100/50 = 2 and 100/200 = 0.5. Taking the larger would make the height 400 and
    // overflow the target.
    EXPECT_FLOAT_EQ(CommonUtils::getScaleFactor({100, 100}, {50, 200}), 0.5f);
    EXPECT_FLOAT_EQ(CommonUtils::getScaleFactor({100, 100}, {50, 50}), 2.0f);
}

TEST(CommonUtilsNames, FilenameWithoutExtension)
{
    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    // The name ends at the first dot of the last path component, so "a.b.zip" gives "a". No dot
    // gives no value, which differs from ".hidden", where the name is present but empty.
    const Case cases[] = {
        {"summer.zip", "summer"},
        {"a.b.zip", "a"},
        {"noextension", std::nullopt},
        {"/tmp/dl.d/summer.zip", "summer"},
        {"/tmp/dl.d/plain", std::nullopt}, // the dot in a folder name does not count
        {".hidden", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonUtils::filenameWithoutExt(c.path), c.expected) << c.path;
}

class CommonUtilsScreens : public AppFixture {};

TEST_F(CommonUtilsScreens, DoubleDensityIsExactly640By960)
{
    struct Case {
        ui::Screen screen;
        bool doubleDensity;
    };
    // A scale of 2 is not enough: 640 x 1136 and 1536 x 2048 both have it and must still give
    // false.
    const Case cases[] = {
        {ui::Screen::phone(), false},
        {ui::Screen::doubleDensityPhone(), true},
        {ui::Screen::tablet(), false},
        {ui::Screen({320, 568}, 2, {640, 1136}), false},
        {ui::Screen({768, 1024}, 2, {1536, 2048}), false},
    };
    for (const auto& c : cases) {
        ui::Screen::setMainScreen(c.screen);
        EXPECT_EQ(CommonUtils::isDoubleDensityDisplay(), c.doubleDensity)
            << c.screen.currentModeSize().width << "x" << c.screen.currentModeSize().height;
    }
}

TEST_F(CommonUtilsScreens, TabletRuleAndScreenFrame)
{
    struct Case {
        TestDevice device;
        bool tablet;
        ui::Size points;
    };
    // The frame is in points, not pixels, which is why both phone densities expect 320 x 480.
    const Case cases[] = {
        {TestDevice::Phone, false, {320, 480}},
        {TestDevice::DoubleDensityPhone, false, {320, 480}},
        {TestDevice::Tablet, true, {768, 1024}},
        {TestDevice::PhoneWithoutIdiom, false, {320, 480}},
    };
    for (const auto& c : cases) {
        useDevice(c.device);
        EXPECT_EQ(CommonUtils::isIPad(), c.tablet);
        EXPECT_EQ(CommonUtils::getScreenFrame(), (ui::Rect{{0, 0}, c.points}));
    }
}

TEST(CommonUtilsMail, NoComposerMeansNoMail)
{
    EXPECT_FALSE(CommonUtils::canSendMail());
}
