/*
 * Checks how AppSettings merges its sources and how ContentServerURLs builds on the result. Each
 * key is looked up in the user's settings.plist first and in the bundle's file if the user's value
 * is absent or unusable; a content server URL from the launch settings beats both. The merged
 * settings are kept and shared, so a test writes its files first and then calls readAgain() to
 * have them seen.
 */
#include "core/AppSettings.h"
#include "core/ContentServerURLs.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/PropertyList.h"
#include "platform/base/StandardPaths.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <string>

using base::PropertyDictionary;
using testsupport::AppFixture;

namespace {

// Every value names the bundle or is otherwise distinct from those the tests put in the user file,
// so an expectation shows which source supplied it.
const PropertyDictionary kBundleSettings = {
    {"ContentServerBaseURL", "https://bundle.example"},
    {"StoreIdentifier", 111},
    {"SupportAddress", "help@bundle.example"},
    {"CopyrightLine", "\xC2\xA9 Bundle"},
    {"StoreHost", "store.bundle.example"},
    {"StoreWebHost", "web.bundle.example"},
};

class Settings : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        base::StandardPaths::setConfigurationDirectory(config_.path());
        // The launch URL is shared by the whole process; one left set would win over the files
        // these tests write.
        base::LaunchSettings::setContentServerURL(std::nullopt);
        writeSettings(bundleDir(), kBundleSettings);
    }
    void TearDown() override
    {
        // Both overrides are lifted before the reload, so that settings read afterwards do not
        // come from this test's folder or launch URL.
        base::StandardPaths::setConfigurationDirectory({});
        base::LaunchSettings::setContentServerURL(std::nullopt);
        AppSettings::reload();
        AppFixture::TearDown();
    }

    static void writeSettings(const std::string& folder, const PropertyDictionary& keys)
    {
        // A failed assertion here leaves only this helper; the test itself runs on with the
        // failure recorded.
        ASSERT_TRUE(base::PropertyList::writeXmlFile(folder + "/settings.plist", keys));
    }
    void writeUserFile(const std::string& bytes) const { testsupport::writeFile(config_.path() + "/settings.plist", bytes); }
    std::string userFolder() const { return config_.path(); }

    static const AppSettings& readAgain()
    {
        AppSettings::reload();
        return AppSettings::shared();
    }

private:
    testsupport::TemporaryFolder config_;
};

TEST_F(Settings, TheShippedFileGivesTheDeployment)
{
    // Swaps the fixture's bundle for the one produced by the build. The values below are therefore
    // those of the real settings.plist, and the two must be changed together.
    base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
    const auto& settings = readAgain();
    EXPECT_EQ(settings.contentServerBaseURL(), "https://content.pindrel.app");
    EXPECT_EQ(settings.storeIdentifier(), 598820417);
    EXPECT_EQ(settings.supportAddress(), "support@pindrel.app");
    EXPECT_EQ(settings.copyrightLine(), "\xC2\xA9 2026 Pindrel");
    EXPECT_EQ(settings.storeHost(), "store.pindrel.app");
    EXPECT_EQ(settings.storeWebHost(), "web.store.pindrel.app");
}

TEST_F(Settings, TheUserFileOverridesKeyByKey)
{
    // Only two of the six keys are given; the other four must still come from the bundle, not turn
    // up empty.
    writeSettings(userFolder(), {{"ContentServerBaseURL", "http://mine.example"}, {"StoreIdentifier", 222}});
    const auto& settings = readAgain();
    EXPECT_EQ(settings.contentServerBaseURL(), "http://mine.example");
    EXPECT_EQ(settings.storeIdentifier(), 222);
    EXPECT_EQ(settings.supportAddress(), "help@bundle.example");
    EXPECT_EQ(settings.copyrightLine(), "\xC2\xA9 Bundle");
    EXPECT_EQ(settings.storeHost(), "store.bundle.example");
    EXPECT_EQ(settings.storeWebHost(), "web.bundle.example");
}

TEST_F(Settings, WhatCannotBeUsedInTheUserFileFallsBackToTheBundle)
{
    // The first three files are unusable as a whole. The last one parses, but each of its four
    // values has the wrong kind or is empty, so the fallback is decided key by key. The garbage
    // string is given a length because it holds a zero byte, where a plain C string would end.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a property list", "<plist><dict><key>StoreIdentifier</key><integer>9"},
        {"binary garbage", std::string("bplist00\xff\x00\x13", 10)},
        {"an array at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
        {"values of the wrong kind or empty",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
         "<key>ContentServerBaseURL</key><integer>5</integer>"
         "<key>StoreIdentifier</key><string>12ab</string>"
         "<key>SupportAddress</key><string></string>"
         "<key>StoreHost</key><array/>"
         "</dict></plist>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        writeUserFile(each.bytes);
        const auto& settings = readAgain();
        EXPECT_EQ(settings.contentServerBaseURL(), "https://bundle.example");
        EXPECT_EQ(settings.storeIdentifier(), 111);
        EXPECT_EQ(settings.supportAddress(), "help@bundle.example");
        EXPECT_EQ(settings.storeHost(), "store.bundle.example");
    }
    // Digits stored as text are accepted for the number, whereas "12ab" above was refused: the
    // text must be a number throughout.
    writeUserFile("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>StoreIdentifier</key>"
                  "<string>333</string></dict></plist>");
    EXPECT_EQ(readAgain().storeIdentifier(), 333) << "a hand-written number as text";
}

TEST_F(Settings, TheCommandLineWinsAndNoSourceKeepsATrailingSlash)
{
    writeSettings(bundleDir(), {{"ContentServerBaseURL", "https://bundle.example/"}});
    EXPECT_EQ(readAgain().contentServerBaseURL(), "https://bundle.example");
    writeSettings(userFolder(), {{"ContentServerBaseURL", "http://mine.example:8080//"}});
    EXPECT_EQ(readAgain().contentServerBaseURL(), "http://mine.example:8080");
    // The user file from the step before is still in place, so this shows the launch URL beating
    // it. The slash is trimmed from this source as well.
    base::LaunchSettings::setContentServerURL("http://127.0.0.1:4000/");
    EXPECT_EQ(readAgain().contentServerBaseURL(), "http://127.0.0.1:4000");
}

TEST_F(Settings, SettingsReadBeforeAReloadKeepTheirValues)
{
    // A reference, not a copy: the reload must leave the earlier settings object alive and
    // unchanged for code that still holds it.
    const auto& before = readAgain();
    writeSettings(userFolder(), {{"StoreIdentifier", 444}});
    const auto& after = readAgain();
    EXPECT_EQ(before.storeIdentifier(), 111);
    EXPECT_EQ(after.storeIdentifier(), 444);
    EXPECT_EQ(&AppSettings::shared(), &after) << "read once, not at every use";
}

TEST_F(Settings, EveryContentServerRequestIsBuiltOnTheBaseURL)
{
    base::LaunchSettings::setContentServerURL("http://127.0.0.1:4000");
    // The launch URL set above takes effect only when the settings are read again.
    readAgain();
    EXPECT_EQ(ContentServerURLs::packageListURL(), "http://127.0.0.1:4000//pindrel/resources/get_res_lists.php");
    EXPECT_EQ(ContentServerURLs::packageFileURL("iphone_retina", "Spring-Set_2.zip"),
              "http://127.0.0.1:4000//pindrel/resources/iphone_retina/Spring-Set_2.zip");
    // The name is encoded as a single path segment, so even its slash becomes %2F. The accented
    // letter is two UTF-8 bytes and gives %C3%A9, while the dot and the tilde stay as they are.
    EXPECT_EQ(ContentServerURLs::packageFileURL("iphone", "autumn leaves #2/?&\xC3\xA9~.zip"),
              "http://127.0.0.1:4000//pindrel/resources/iphone/autumn%20leaves%20%232%2F%3F%26%C3%A9~.zip");
    EXPECT_EQ(ContentServerURLs::adsArchiveURL(), "http://127.0.0.1:4000/ads/Pindrel.zip");
    EXPECT_EQ(ContentServerURLs::helpPageURL(), "http://127.0.0.1:4000/pindrel/help/iphone/help_main.php");
    // The appid is the StoreIdentifier, 111 from the bundle settings written in SetUp().
    EXPECT_EQ(ContentServerURLs::pushRegistrationURL("0a1b2c3d"),
              "http://127.0.0.1:4000/apns/register_push_device.php?appid=111&token=0a1b2c3d");
}

} // namespace
