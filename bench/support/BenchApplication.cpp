/*
 * Puts the process-wide screen, device, path and memory-monitor settings in place, then runs the
 * phone application in a headless session. The constructor must come before the launch, which
 * builds the window from the main screen's bounds set there. delegate_ and person_ stay null until
 * launchToMainScreen() has run, so person() and mainScreen() need that call first.
 */
#include "bench/support/BenchApplication.h"

#include "core/PindrelAppDelegate_iPhone.h"
#include "platform/base/Bundle.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/MemoryPressureMonitor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "workbench/MainViewController_iPhone.h"
#include "workbench/ViewTags.h"

namespace benchsupport {

BenchApplication::BenchApplication(const std::string& bundle, const std::string& dataDir,
                                   const std::string& picturesDir, std::size_t memoryBudgetBytes)
{
    ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
    ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
    base::StandardPaths::setApplicationName("Pindrel");
    base::StandardPaths::setDocumentsDirectory(dataDir);
    base::StandardPaths::setConfigurationDirectory(dataDir + "/config");
    base::StandardPaths::setPicturesDirectory(picturesDir);
    base::Bundle::mainBundle().setResourcePath(bundle);
    ui::MemoryPressureMonitor::install(memoryBudgetBytes);
    session_ = std::make_unique<host::HeadlessSession>();
}

BenchApplication::~BenchApplication()
{
    // The synthesizer was built on the session's clock, so it goes before the session does.
    person_.reset();
    session_.reset();
    delegate_.reset();
    ui::MemoryPressureMonitor::uninstall();
}

bool BenchApplication::launchToMainScreen(double timeoutSeconds)
{
    delegate_ = std::make_shared<PindrelAppDelegate_iPhone>();
    delegate_->setWindow(std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds()));
    session_->launch(delegate_);
    // Added after launch() returns, so memoryWarnings_ leaves out warnings raised during the
    // launch itself.
    ui::Application::shared().addMemoryWarningObserver([this] { ++memoryWarnings_; });
    person_ = std::make_unique<host::EventSynthesizer>(session_->clock());
    auto isToolbar = [](const ui::View& view) { return view.tag() == ViewTags::kToolbar; };
    return person_->waitForVisibleView(isToolbar, timeoutSeconds) != nullptr;
}

MainViewController_iPhone& BenchApplication::mainScreen() const
{
    // The cast is to a reference, so another controller on top of the stack throws std::bad_cast.
    return dynamic_cast<MainViewController_iPhone&>(*delegate_->navController()->topViewController());
}

} // namespace benchsupport
