/*
 * Runs the information screens against a real content server inside a headless session. Set-up
 * links the build's texts into the bundle, points the settings at the server and launches a bare
 * screen; tests then present their screens over it and act through the synthesized person. Two
 * kinds of time meet here: animations follow the session's clock, while transfers take real time,
 * which is why waitUntil steps the one and limits the other. Tear-down takes everything apart in
 * reverse and restores the settings.
 */
#include "tests/info/InfoScreenFixture.h"

#include "core/AppSettings.h"
#include "platform/base/FileManager.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/Path.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ModalTransition.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/TestPictures.h"

#include <chrono>
#include <filesystem>

namespace infotest {

namespace fs = std::filesystem;

namespace {

// A window with a plain screen in it, for other screens to be presented over.
class BareDelegate : public ui::ApplicationDelegate {
public:
    // Window and home screen are kept as members because the fixture presents over home long after
    // the launch.
    bool didFinishLaunching(ui::Application&) override
    {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        home = std::make_shared<ui::ViewController>();
        window->setRootView(home->view());
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> home;
};

} // namespace

void InfoScreenFixture::SetUp()
{
    AppFixture::SetUp();
    linkInterfacePictures();
    // The build's texts and settings, so that screens show the words a person reads.
    std::error_code error;
    fs::create_directory_symlink(fs::path(PINDREL_BUILD_BUNDLE_DIR) / "en.lproj", fs::path(bundleDir()) / "en.lproj", error);
    fs::create_symlink(fs::path(PINDREL_BUILD_BUNDLE_DIR) / "settings.plist", fs::path(bundleDir()) / "settings.plist", error);
    // Named images kept from an earlier test could hide the pictures just linked.
    media::Image::purgeNamedImages();
    server_ = std::make_unique<contentserver::ContentServer>(content_.path());
    ASSERT_TRUE(server_->start());
    // The server knows its address only once it has started, and the settings have to be reloaded
    // to take it up; the session launches after both.
    base::LaunchSettings::setContentServerURL(server_->baseURL());
    AppSettings::reload();
    log_ = std::make_unique<testsupport::LogCapture>();
    session_ = std::make_unique<host::HeadlessSession>();
    bare_ = std::make_shared<BareDelegate>();
    session_->launch(bare_);
    person_ = std::make_unique<host::EventSynthesizer>(session_->clock());
}

void InfoScreenFixture::TearDown()
{
    // Ends a flip still under way before the session and its screens go.
    ui::ModalTransition::finishRunning();
    // The person works on the session's clock and so goes before the session.
    person_.reset();
    session_.reset();
    bare_.reset();
    log_.reset();
    server_.reset();
    base::LaunchSettings::setContentServerURL(std::nullopt);
    AppSettings::reload();
    AppFixture::TearDown();
}

void InfoScreenFixture::writeContent(const std::string& path, const std::string& bytes) const
{
    std::string full = base::Path::join(content_.path(), path);
    base::FileManager::createDirectory(base::Path::deletingLastComponent(full), true);
    testsupport::writeFile(full, bytes);
}

void InfoScreenFixture::stopServer()
{
    server_->stop();
}

void InfoScreenFixture::present(const std::shared_ptr<ui::ViewController>& screen, bool waitForFlip)
{
    auto navigation = std::make_shared<ui::NavigationController>(screen);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    // bare_ is declared by its base type in the header, since BareDelegate exists only in this
    // file; set-up stores nothing else in it.
    static_cast<BareDelegate&>(*bare_).home->presentModalViewController(navigation, true);
    if (waitForFlip)
        waitForTransition();
}

// Null once the presented screen has been dismissed. Otherwise this is the navigation controller,
// not the screen that was given to present().
std::shared_ptr<ui::ViewController> InfoScreenFixture::presented() const
{
    return static_cast<BareDelegate&>(*bare_).home->modalViewController();
}

bool InfoScreenFixture::waitUntil(const std::function<bool()>& condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before any step, so one that already holds costs no time, and once
    // more after the last step.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        person_->wait(host::EventSynthesizer::kWaitStep);
    }
    return true;
}

void InfoScreenFixture::waitForTransition()
{
    // A tenth of a second beyond the flip, so that its end has been handled too.
    person_->wait(ui::ModalTransition::kFlipDuration + 0.1);
}

int InfoScreenFixture::requestsFor(const std::string& suffix) const
{
    int count = 0;
    for (const auto& request : server_->requestLog()) {
        // Drops the method and the leading slashes: "GET //ads/Pindrel.zip" becomes
        // "ads/Pindrel.zip", which is then compared from its end.
        std::string path = request.substr(request.find_first_not_of('/', request.find(' ') + 1));
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    }
    return count;
}

} // namespace infotest
