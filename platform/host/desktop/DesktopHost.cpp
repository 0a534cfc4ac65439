#include "platform/host/desktop/DesktopHost.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/desktop/DesktopPhotoLibrary.h"
#include "platform/host/desktop/DesktopPushService.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/host/desktop/RunLoopDriver.h"
#include "platform/media/PhotoLibraryBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// Work the termination started (saving, say) gets this long to report back.
constexpr double kTerminationSettleSeconds = 5;

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt aborts the process when it finds no display; say so and let the caller return instead.
bool hasDisplay()
{
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int DesktopHost::run(int argc, char** argv, const DelegateFactory& makeDelegate)
{
    if (!hasDisplay()) {
        std::fprintf(stderr, "no display to open the window on (DISPLAY is not set); use --headless --script FILE\n");
        return 1;
    }
    // Widgets for the photo library's file dialog; the device's screen stays a plain window.
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromStdString(base::StandardPaths::applicationName()));
    base::Clock::setCurrent(nullptr);
    RunLoopDriver driver;
    driver.start();

    auto& application = ui::Application::shared();
    int status = 0;
    {
        DesktopWindow window(ui::Screen::mainScreen());
        auto photoLibrary = std::make_shared<DesktopPhotoLibrary>(window);
        media::PhotoLibraryBackend::install(photoLibrary);
        services::PushService::install(std::make_shared<DesktopPushService>());
        application.setDelegate(makeDelegate());
        application.launch();
        window.show();
        application.becomeActive();
        status = qtApplication.exec();
        // The loop may also end without the window closing (a session ending).
        application.terminate();
        base::RunLoop::main().settle(kTerminationSettleSeconds);
        media::PhotoLibraryBackend::install(nullptr);
        services::PushService::install(nullptr);
    }
    driver.stop();
    // The view tree and the timers' actions hold pictures and fonts: let them go while Qt still runs.
    base::RunLoop::main().reset();
    application.reset();
    return status;
}

} // namespace host
