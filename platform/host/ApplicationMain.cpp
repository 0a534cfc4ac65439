#include "platform/host/ApplicationMain.h"

#include "platform/base/Bundle.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/Path.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/HostOptions.h"
#include "platform/host/desktop/DesktopHost.h"
#include "platform/host/desktop/DesktopNotificationSender.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/ui/Device.h"
#include "platform/ui/MemoryPressureMonitor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>

namespace host {

namespace {

// Memory the application may hold in pictures, views and caches before it is warned, as a phone
// would warn it. Scripted runs get no warnings they did not ask for (`memory-warning`), so that they
// run the same on every machine and build.
constexpr std::size_t kMemoryBudgetBytes = 96u * 1024 * 1024;

void useDevice(const std::string& device)
{
    if (device == "ipad") {
        ui::Screen::setMainScreen(ui::Screen::tablet());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Pad));
    } else {
        ui::Screen::setMainScreen(device == "iphone" ? ui::Screen::phone() : ui::Screen::doubleDensityPhone());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
    }
}

void useFolders(const HostOptions& options)
{
    if (options.dataDir) {
        std::string dataDir = std::filesystem::absolute(*options.dataDir).string();
        base::StandardPaths::setDocumentsDirectory(dataDir);
        // A data folder of its own is an installation of its own, with its own settings and device
        // token: a run over one reads nothing of the person who started it.
        base::StandardPaths::setConfigurationDirectory(base::Path::join(dataDir, "config"));
    }
    if (options.picturesDir)
        base::StandardPaths::setPicturesDirectory(std::filesystem::absolute(*options.picturesDir).string());
}

std::filesystem::path executableFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// The bundle lies next to the executable, one folder up in the build tree, under share/ once
// installed (share/<executable name>/resources).
std::string bundleResourcePath()
{
    std::error_code error;
    auto folder = executableFolder();
    auto name = std::filesystem::read_symlink("/proc/self/exe", error).filename();
    for (auto candidate : {folder / "resources", folder.parent_path() / "resources",
                           folder.parent_path() / "share" / name / "resources"}) {
        if (std::filesystem::is_directory(candidate, error))
            return candidate.string();
    }
    return (folder / "resources").string();
}

std::string programName(char** argv)
{
    return argv && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "program";
}

// `--notify TEXT`: to the running instance, which says it took it; nothing runs here.
int sendNotification(int argc, char** argv, const std::string& text)
{
    QCoreApplication core(argc, argv);
    std::string error;
    if (!DesktopNotificationSender::send(text, &error)) {
        std::fprintf(stderr, "%s: %s\n", programName(argv).c_str(), error.c_str());
        return 1;
    }
    std::printf("notification delivered\n");
    return 0;
}

} // namespace

int applicationMain(int argc, char** argv, const DelegateFactory& makeDelegate, const DesktopIdentity& identity)
{
    std::string error;
    auto options = HostOptions::parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), HostOptions::usage(programName(argv)).c_str());
        return 2;
    }
    useDevice(options->device);
    useFolders(*options);
    if (options->notify)
        return sendNotification(argc, argv, *options->notify);
    base::LaunchSettings::setContentServerURL(options->contentServer);
    if (base::Bundle::mainBundle().resourcePath().empty())
        base::Bundle::mainBundle().setResourcePath(bundleResourcePath());
    if (options->headless)
        return HeadlessHost::run(*options, makeDelegate);
    ui::MemoryPressureMonitor::install(kMemoryBudgetBytes);
    return DesktopHost::run(argc, argv, makeDelegate, identity);
}

int applicationMain(int argc, char** argv, const MainInterface& mainInterface)
{
    if (!mainInterface.phoneDelegate && !mainInterface.padDelegate) {
        std::fprintf(stderr, "%s: the main interface names no application delegate\n", programName(argv).c_str());
        return 1;
    }
    // Called by the host once the device is set up, so the idiom and the screen are the device's.
    // An application that names one delegate only runs it on both kinds of device.
    auto makeDelegate = [mainInterface]() -> std::shared_ptr<ui::ApplicationDelegate> {
        bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
        const DelegateFactory& preferred = pad ? mainInterface.padDelegate : mainInterface.phoneDelegate;
        const DelegateFactory& other = pad ? mainInterface.phoneDelegate : mainInterface.padDelegate;
        auto delegate = preferred ? preferred() : other ? other() : nullptr;
        if (delegate)
            delegate->setWindow(std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds()));
        return delegate;
    };
    return applicationMain(argc, argv, makeDelegate, {mainInterface.desktopFileName, mainInterface.iconFile});
}

} // namespace host
