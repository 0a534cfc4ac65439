#include "platform/host/desktop/DesktopHost.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StandardPaths.h"
#include "platform/base/Log.h"
#include "platform/host/desktop/DesktopLinkOpener.h"
#include "platform/host/desktop/DesktopMailComposer.h"
#include "platform/host/desktop/DesktopNotificationPopup.h"
#include "platform/host/desktop/DesktopNotificationServer.h"
#include "platform/host/desktop/DesktopPhotoLibrary.h"
#include "platform/host/desktop/DesktopPushService.h"
#include "platform/host/desktop/DesktopReachability.h"
#include "platform/host/desktop/DesktopWidgets.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/host/desktop/DesktopWindowIdentity.h"
#include "platform/host/desktop/RunLoopDriver.h"
#include "platform/media/PhotoLibraryBackend.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/MailComposer.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/RemoteNotificationPayload.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace host {

namespace {

// Work the termination started (saving, say) gets this long to report back.
constexpr double kTerminationSettleSeconds = 5;

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void installServices()
{
    services::PushService::install(std::make_shared<DesktopPushService>());
    services::MailComposer::install(std::make_shared<DesktopMailComposer>());
    services::LinkOpener::install(std::make_shared<DesktopLinkOpener>());
    services::NetworkReachability::install(DesktopReachability::isReachable);
}

void uninstallServices()
{
    services::PushService::install(nullptr);
    services::MailComposer::install(nullptr);
    services::LinkOpener::install(nullptr);
    services::NetworkReachability::install({});
}

// A notification from `--notify`: to the application, and onto the desktop while the application
// is not the one in front.
void deliverNotification(const std::string& text)
{
    auto& application = ui::Application::shared();
    bool inFront = application.applicationState() == ui::ApplicationState::Active;
    application.receiveRemoteNotification(services::RemoteNotificationPayload::withAlert(text));
    if (!inFront)
        DesktopNotificationPopup().show(QGuiApplication::applicationDisplayName().toStdString(), text);
}

// The icon badge has no icon to sit on here: the window's title carries it.
void showBadgeInTitle(QWindow& window)
{
    ui::Application::shared().setBadgeObserver([&window](int number) {
        QString name = QGuiApplication::applicationDisplayName();
        window.setTitle(number > 0 ? QString("%1 (%2)").arg(name).arg(number) : name);
    });
}

// Qt aborts the process when it finds no display; say so and let the caller return instead.
bool hasDisplay()
{
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int DesktopHost::run(int argc, char** argv, const DelegateFactory& makeDelegate, const DesktopIdentity& identity)
{
    if (!hasDisplay()) {
        std::fprintf(stderr, "no display to open the window on (DISPLAY is not set); use --headless --script FILE\n");
        return 1;
    }
    // Widgets for the photo library's file dialog; the device's screen stays a plain window.
    // Without the widgets module a picture can still be dropped on the window.
    const DesktopWidgets* widgets = DesktopWidgets::module();
    const std::unique_ptr<QGuiApplication> qtApplication =
        widgets ? widgets->makeApplication(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(base::StandardPaths::applicationName()));
    base::Clock::setCurrent(nullptr);
    RunLoopDriver driver;
    driver.start();

    auto& application = ui::Application::shared();
    int status = 0;
    {
        DesktopWindow window(ui::Screen::mainScreen());
        DesktopWindowIdentity::apply(identity, window);
        window.showStatusBar();
        auto photoLibrary = std::make_shared<DesktopPhotoLibrary>(window);
        media::PhotoLibraryBackend::install(photoLibrary);
        installServices();
        DesktopNotificationServer notifications(deliverNotification);
        std::string error;
        if (!notifications.listen(&error))
            base::Log::line("notifications from --notify will not arrive: " + error);
        application.setDelegate(makeDelegate());
        showBadgeInTitle(window);
        application.launch();
        window.show();
        application.becomeActive();
        status = QGuiApplication::exec();
        // The loop may also end without the window closing (a session ending).
        application.terminate();
        base::RunLoop::main().settle(kTerminationSettleSeconds);
        media::PhotoLibraryBackend::install(nullptr);
        uninstallServices();
    }
    driver.stop();
    // The view tree and the timers' actions hold pictures and fonts: let them go while Qt still runs.
    base::RunLoop::main().reset();
    application.reset();
    return status;
}

} // namespace host
