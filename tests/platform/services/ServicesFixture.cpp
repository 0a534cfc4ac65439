/*
 * Runs a small application for the service tests and can end and relaunch it within one test.
 * SetUp points the process-wide screen, bundle and configuration folder at test values, then
 * start() builds the session, the root controller and the synthesizer and launches a delegate that
 * shows the root's view. A restart drops those three objects but leaves the configuration folder
 * alone, so the next run reads what the last one wrote.
 */
#include "tests/platform/services/ServicesFixture.h"

#include "platform/base/Bundle.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ViewController.h"

namespace servicestest {

namespace {

class PlainScreenDelegate : public ui::ApplicationDelegate {
public:
    PlainScreenDelegate(std::shared_ptr<ui::ViewController> root, std::function<void()> atLaunch)
        : root_(std::move(root)), atLaunch_(std::move(atLaunch))
    {
    }

    bool didFinishLaunching(ui::Application&) override
    {
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window_->addSubview(root_->view());
        if (atLaunch_)
            atLaunch_();
        window_->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::ViewController> root_;
    std::function<void()> atLaunch_;
    std::shared_ptr<ui::Window> window_;
};

} // namespace

void ServicesFixture::SetUp()
{
    ui::Screen::setMainScreen(ui::Screen::phone());
    // The alerts' texts are laid out with the bundle's fonts.
    base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
    // Set before start(), so that the launched application already finds the test's own folder.
    base::StandardPaths::setConfigurationDirectory(config_.path());
    start();
}

void ServicesFixture::TearDown()
{
    // The synthesizer was built on the session's clock, so it goes before the session.
    synthesizer_.reset();
    root_.reset();
    session_.reset();
    base::StandardPaths::setConfigurationDirectory({});
}

void ServicesFixture::restart(std::function<void()> atLaunch)
{
    synthesizer_.reset();
    root_.reset();
    session_.reset();
    start(std::move(atLaunch));
}

void ServicesFixture::start(std::function<void()> atLaunch)
{
    session_.emplace();
    root_ = std::make_shared<ui::ViewController>();
    synthesizer_ = std::make_unique<host::EventSynthesizer>(session_->clock());
    // Launching comes last because it runs atLaunch, which may already use root() and the
    // synthesizer.
    session_->launch(std::make_shared<PlainScreenDelegate>(root_, std::move(atLaunch)));
}

} // namespace servicestest
