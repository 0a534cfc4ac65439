/*
 * Gives each test its own data folder and bundle folder and points the application's process-wide
 * state at them: paths, main bundle, screen, device, database and preference store. The two
 * folders are fixture members, so they exist before SetUp() runs and are deleted after TearDown()
 * has closed the database. Seed folders and interface pictures go into the bundle folder when a
 * test calls the helpers for them. Since that state outlives a single test, SetUp() resets what an
 * earlier one may have left.
 */
#include "tests/support/AppFixture.h"

#include "core/AppPreference.h"
#include "core/DBManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "tests/support/TestPictures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and
    // holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "pindrel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(path_, error);
}

LogCapture::LogCapture()
{
    // The sink holds a pointer to this object, so the destructor has to take it out again. It
    // installs an empty sink, not the one that was set before.
    base::Log::setSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture()
{
    base::Log::setSink({});
}

bool LogCapture::contains(const std::string& line) const
{
    for (const auto& logged : lines_) {
        if (logged == line)
            return true;
    }
    return false;
}

void AppFixture::SetUp()
{
    DBManager::getInstance().closeDB();
    base::StandardPaths::setDocumentsDirectory(dataDir());
    base::StandardPaths::setPicturesDirectory(dataDir() + "/Pictures");
    // Never the user's own settings.
    base::StandardPaths::setConfigurationDirectory(dataDir() + "/config");
    base::Bundle::mainBundle().setResourcePath(bundleDir());
    writeFile(bundleDir() + "/pref.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
    // Text is measured and drawn with the bundle's own fonts.
    std::error_code linkError;
    fs::create_directory_symlink(fs::path(PINDREL_BUILD_BUNDLE_DIR) / "fonts", fs::path(bundleDir()) / "fonts", linkError);
    useDevice(TestDevice::Phone);
    // The shared store loads once per process, making the data folder as it does; a test starts
    // with neither.
    AppPreference::sharedAppPreference().setPrefDic({});
    std::error_code error;
    // Comes after the store has been touched, since its first use can create this folder.
    fs::remove_all(docPath(), error);
}

void AppFixture::TearDown()
{
    // Runs while data_ still exists; the folder is deleted later, with the fixture's members.
    DBManager::getInstance().closeDB();
}

void AppFixture::useDevice(TestDevice device)
{
    switch (device) {
    case TestDevice::Phone:
        ui::Screen::setMainScreen(ui::Screen::phone());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
        break;
    case TestDevice::DoubleDensityPhone:
        ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
        break;
    case TestDevice::Tablet:
        ui::Screen::setMainScreen(ui::Screen::tablet());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Pad));
        break;
    case TestDevice::PhoneWithoutIdiom:
        ui::Screen::setMainScreen(ui::Screen::phone());
        ui::Device::setCurrentDevice(ui::Device(std::nullopt));
        break;
    }
}

void AppFixture::reloadSharedPreferences()
{
    AppPreference& shared = AppPreference::sharedAppPreference();
    // When nothing can be loaded the store becomes empty instead of keeping its earlier values.
    shared.setPrefDic(shared.load().value_or(base::PropertyDictionary{}));
}

void AppFixture::writeSeedFolder(const std::string& name, const SeedContent& content) const
{
    std::string root = bundleDir() + "/" + name;
    // The folders have to exist first, because writeFile() opens a file but creates no
    // directories.
    for (const char* folder : {"/backgrounds/thumbnails", "/frames/thumbnails", "/decorations"})
        base::FileManager::createDirectory(root + folder, true);
    for (const auto& picture : content.backgrounds) {
        writePicture(root + "/backgrounds/" + picture);
        writePicture(root + "/backgrounds/thumbnails/" + picture);
    }
    for (const auto& thumbnail : content.backgroundThumbnailsOnly)
        writePicture(root + "/backgrounds/thumbnails/" + thumbnail);
    for (const auto& picture : content.frames) {
        writePicture(root + "/frames/" + picture);
        writePicture(root + "/frames/thumbnails/" + picture);
    }
    for (const auto& picture : content.decorations)
        writePicture(root + "/decorations/" + picture);
}

void AppFixture::writePicture(const std::string& path, int width, int height)
{
    // The length check keeps size() - 4 from wrapping on short names. The match is case-sensitive,
    // so "a.PNG" gets JPEG bytes.
    bool isPng = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    writeFile(path, isPng ? pngBytes(width, height, true) : jpegBytes(width, height));
}

std::string AppFixture::seedFolderFor(TestDevice device)
{
    // Phone and PhoneWithoutIdiom share the default folder.
    switch (device) {
    case TestDevice::DoubleDensityPhone:
        return "iphone_retina";
    case TestDevice::Tablet:
        return "ipad";
    default:
        return "iphone";
    }
}

std::string AppFixture::numberedName(const char* stem, int index, const char* extension)
{
    // ("bg", 3, ".jpg") gives "bg03.jpg". Names sort by index up to 99 only, as "bg100" comes
    // before "bg11"; results longer than 63 characters are cut.
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d%s", stem, index, extension);
    return name;
}

void AppFixture::linkInterfacePictures() const
{
    std::error_code error;
    // Looks at the top level only. A name already present in the bundle stays as it is, because
    // the failed link is ignored.
    for (const auto& entry : fs::directory_iterator(PINDREL_BUILD_BUNDLE_DIR, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            fs::create_symlink(entry.path(), fs::path(bundleDir()) / entry.path().filename(), error);
    }
}

} // namespace testsupport
