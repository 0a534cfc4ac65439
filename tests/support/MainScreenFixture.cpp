/*
 * Runs the whole application inside a test and lets the test act on its main screen. The usual
 * order is writeSeed(), optionally seedNow(), then launch(); the helpers that look up views, tap
 * or wait need the delegate and session that launch() creates. Views are found by tag, either in
 * the main screen or in the navigation bar.
 */
#include "platform/ui/View.h"
#include "tests/support/MainScreenFixture.h"

#include "core/DBManager.h"
#include "core/InitializeOperation.h"
#include "platform/base/FileManager.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/support/TestPictures.h"

#include <cstdio>
#include <filesystem>

namespace workbenchtest {

namespace fs = std::filesystem;
using testsupport::TestDevice;

void MainScreenFixture::TearDown()
{
    // The synthesizer was built on the session's clock, so it goes before the session. The base
    // class closes the database last, once the application objects held here are released.
    person_.reset();
    delegate_.reset();
    session_.reset();
    AppFixture::TearDown();
}

void MainScreenFixture::writeSeed(const Seed& seed, TestDevice device)
{
    testsupport::SeedContent content;
    for (int i = 1; i <= seed.backgrounds; ++i)
        content.backgrounds.push_back(numberedName("bg", i, ".jpg"));
    // The first decoration is "deco01_note.png", the second "deco02.png".
    for (int i = 1; i <= seed.decorations; ++i)
        content.decorations.push_back(numberedName("deco", i, i == 1 ? "_note.png" : ".png"));
    useDevice(device);
    std::string folder = seedFolderFor(device);
    std::error_code error;
    // Clears an earlier seed for the same device, so that a smaller second seed leaves no surplus
    // pictures behind.
    fs::remove_all(bundleDir() + "/" + folder, error);
    writeSeedFolder(folder, content);
    for (std::size_t i = 0; i < seed.frameHeights.size(); ++i) {
        std::string name = numberedName("frame", static_cast<int>(i) + 1, ".png");
        std::string root = bundleDir() + "/" + folder + "/frames/";
        // Frames are written here because writeSeedFolder() gives its pictures one default size. A
        // height of 960 gets width 640; 480, 270 and the rest get 320.
        writePicture(root + name, seed.frameHeights[i] == 960 ? 640 : 320, seed.frameHeights[i]);
        writePicture(root + "thumbnails/" + name, 20, 30);
    }
    linkInterfacePictures();
    // As the real bundle's: a fresh installation is at the current data version.
    testsupport::writeFile(bundleDir() + "/pref.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>CURRENT_VERSION</key><string>1.1.0</string></dict></plist>\n");
}

void MainScreenFixture::seedNow()
{
    // SetUp() left the database closed, so it is opened before the seeding runs.
    DBManager::getInstance().openDB();
    InitializeOperation().main();
}

void MainScreenFixture::launch(TestDevice device)
{
    useDevice(device);
    base::StandardPaths::setApplicationName("Pindrel");
    // SetUp() emptied the shared store; it is refilled from the files before the delegate starts.
    reloadSharedPreferences();
    session_ = std::make_unique<host::HeadlessSession>();
    delegate_ = std::make_shared<PindrelAppDelegate_iPhone>();
    session_->launch(delegate_);
    person_ = std::make_unique<host::EventSynthesizer>(session_->clock());
}

MainViewController_iPhone& MainScreenFixture::mainScreen() const
{
    // The reference cast throws std::bad_cast when another kind of screen is on top, so the
    // helpers built on this work only while the main screen is showing.
    return dynamic_cast<MainViewController_iPhone&>(*delegate_->navController()->topViewController());
}

ui::View* MainScreenFixture::tagged(int tag) const
{
    return mainScreen().view()->viewWithTag(tag);
}

ui::View* MainScreenFixture::taggedInBar(int tag) const
{
    return delegate_->navController()->navigationBar().viewWithTag(tag);
}

void MainScreenFixture::openBackgroundWorkbenchAt(int index)
{
    mainScreen().setBackground(mainScreen().backgrounds().at(index));
    mainScreen().loadBackgroundWorkbrench();
}

void MainScreenFixture::tapTag(int tag)
{
    ui::View* view = host::ViewFinder::findVisibleWithTag(tag);
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(view, nullptr) << "no visible view with tag " << tag;
    person_->tapView(*view);
}

} // namespace workbenchtest
