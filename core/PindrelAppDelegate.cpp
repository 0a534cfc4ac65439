/*
 * Drives the application from launch to termination. Launch opens the database and then takes one
 * of two paths to initUI(): straight there, or through upgrade(), where a repeating timer polls
 * the operation queue and upgradeStatus() builds the interface once the queue is empty. Until
 * initUI() has run there is no navigation controller, so mainScreen() gives null and dropped files
 * are refused. Later events close and reopen the database, clear the badge, and pass device tokens
 * and notification payloads through two static text helpers.
 */
#include "core/PindrelAppDelegate.h"

#include "common/CommonUtils.h"
#include "core/AppSettings.h"
#include "core/ContentServerURLs.h"
#include "core/DBManager.h"
#include "core/Upgrade.h"
#include "info/AboutMail.h"
#include "info/StoreLinks.h"
#include "platform/base/Log.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/PropertyValue.h"
#include "platform/base/Timer.h"
#include "platform/media/PickedPhoto.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/DeviceToken.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/PushService.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/RemoteNotificationPayload.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/LoadingOverlay.h"
#include "workbench/MainViewController_iPhone.h"

namespace {
// In seconds. The end of an upgrade is seen only at a tick, so work lasting 1.2 s keeps the
// overlay up until about 1.5 s.
constexpr double kUpgradePollInterval = 0.5;
constexpr const char* kNotificationAlertTitle = "New Resource is available";
constexpr int kRemoteNotificationTypes =
    services::PushService::kBadge | services::PushService::kSound | services::PushService::kAlert;
} // namespace

PindrelAppDelegate::PindrelAppDelegate() = default;

PindrelAppDelegate::~PindrelAppDelegate()
{
    // The timer's callback holds a plain pointer to this delegate, so a tick after destruction
    // would call into a dead object.
    if (progressTimer_)
        progressTimer_->invalidate();
}

void PindrelAppDelegate::setNavController(std::shared_ptr<ui::NavigationController> controller)
{
    navController_ = std::move(controller);
}

void PindrelAppDelegate::setProgressTimer(std::shared_ptr<base::Timer> timer)
{
    // Without this test, setting the timer already held would invalidate the very timer that is
    // being kept.
    if (timer == progressTimer_)
        return;
    if (progressTimer_)
        progressTimer_->invalidate();
    progressTimer_ = std::move(timer);
}

void PindrelAppDelegate::setWindow(std::shared_ptr<ui::Window> window)
{
    window_ = std::move(window);
}

bool PindrelAppDelegate::didFinishLaunching(ui::Application& application)
{
    // The background, foreground and termination handlers use this pointer unchecked, so launch
    // must come before them.
    dbMgr = &DBManager::getInstance();
    dbMgr->openDB();
    queue = std::make_unique<base::OperationQueue>();
    // Operations run one at a time.
    queue->setMaxConcurrentOperationCount(1);
    // A host without a main interface supplies no window: make the one it would have.
    if (!window_)
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    // The window has to exist by now, since both branches add their views to it. After upgrade()
    // the interface is still missing when launch returns; it comes with a later timer tick.
    if (Upgrade::isNeedUpgrade())
        upgrade();
    else
        initUI();
    // The prompt gets its name and store link before it is told of the launch.
    setUpRatingPrompt();
    services::RatingPrompt::shared().appLaunched(true);
    window_->makeKeyAndVisible();
    application.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
    application.setApplicationIconBadgeNumber(0);
    return true;
}

void PindrelAppDelegate::didEnterBackground(ui::Application&)
{
    // The close is put off while background work holds a DBManager::Use; once closed,
    // getDatabase() gives null until the database is opened again.
    dbMgr->closeDB();
}

void PindrelAppDelegate::willEnterForeground(ui::Application&)
{
    dbMgr->openDB();
    services::RatingPrompt::shared().appEnteredForeground(true);
}

void PindrelAppDelegate::setUpRatingPrompt()
{
    const AppSettings& settings = AppSettings::shared();
    // Where there is no store application, store links open on the store's web host.
    services::LinkOpener::setStoreWebHost(settings.storeWebHost());
    auto& prompt = services::RatingPrompt::shared();
    prompt.setApplicationName(AboutMail::kDisplayName);
    prompt.setStoreURL(StoreLinks::applicationPageLink(std::to_string(settings.storeIdentifier())));
}

void PindrelAppDelegate::didBecomeActive(ui::Application& application)
{
    application.setApplicationIconBadgeNumber(0);
}

void PindrelAppDelegate::willTerminate(ui::Application&)
{
    dbMgr->closeDB();
}

void PindrelAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                          const services::DeviceToken& deviceToken)
{
    std::string url = ContentServerURLs::pushRegistrationURL(cleanedDeviceToken(deviceToken.description()));
    net::HttpRequest::requestWithURL(url)->startAsynchronous();
}

void PindrelAppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error)
{
    base::Log::line("Fail to register for remote notifications: " + error);
}

void PindrelAppDelegate::didReceiveRemoteNotification(ui::Application& application, const base::PropertyValue& payload)
{
    application.setApplicationIconBadgeNumber(0);
    if (application.applicationState() != ui::ApplicationState::Active)
        return;
    auto alert = std::make_shared<ui::AlertView>(kNotificationAlertTitle, alertTextOf(payload), nullptr, "OK",
                                                 std::vector<std::string>{});
    alert->show();
}

bool PindrelAppDelegate::canOpenFile(ui::Application&, const std::string& path)
{
    auto* main = mainScreen();
    // The && order matters: the file is read only when the main screen exists and is ready for
    // commands.
    return main && main->isReadyForCommands() && media::PickedPhoto::fromFile(path).has_value();
}

bool PindrelAppDelegate::openFile(ui::Application&, const std::string& path)
{
    auto* main = mainScreen();
    return main && main->openPhotoFile(path);
}

MainViewController_iPhone* PindrelAppDelegate::mainScreen() const
{
    if (!navController_ || navController_->viewControllers().empty())
        return nullptr;
    // The front controller is the root of the stack, so screens pushed above it do not change the
    // answer. A root of another type gives null.
    return dynamic_cast<MainViewController_iPhone*>(navController_->viewControllers().front().get());
}

std::string PindrelAppDelegate::alertTextOf(const base::PropertyValue& payload)
{
    return services::RemoteNotificationPayload::alertText(payload).value_or("");
}

std::string PindrelAppDelegate::cleanedDeviceToken(const std::string& description)
{
    auto first = description.find_first_not_of("<>");
    // An empty description, or one made of brackets alone, gives an empty token.
    if (first == std::string::npos)
        return {};
    // For "<1a2b 3c4d>" first is 1 and the last kept index is 9, so 9 characters remain, "1a2b
    // 3c4d"; erasing the space gives "1a2b3c4d".
    std::string token = description.substr(first, description.find_last_not_of("<>") - first + 1);
    std::erase(token, ' ');
    return token;
}

void PindrelAppDelegate::upgrade()
{
    upgradingView = std::make_shared<ui::View>(CommonUtils::getScreenFrame());
    auto overlay = std::make_shared<ui::LoadingOverlay>("Upgrading...");
    overlay->startAnimating();
    overlay->setCenter(upgradingView->center());
    upgradingView->addSubview(overlay);
    window_->addSubview(upgradingView);
    window_->setBackgroundColor(ui::Color::black());
    base::Log::line("upgrading......");
    setProgressTimer(base::Timer::scheduledTimer(kUpgradePollInterval, true, [this](base::Timer&) { upgradeStatus(); }));
    queue->addOperation(std::make_shared<Upgrade>());
}

void PindrelAppDelegate::upgradeStatus()
{
    // A null view means no upgrade is being shown, so a further call after the switch cannot build
    // a second interface.
    if (queue->operationCount() > 0 || !upgradingView)
        return;
    upgradingView->removeFromSuperview();
    upgradingView.reset();
    // This runs inside the timer's own callback; progressTimer_ is invalidated but not reset, so
    // the timer object stays alive until the callback returns.
    progressTimer_->invalidate();
    initUI();
}

void PindrelAppDelegate::initUI()
{
    auto main = std::make_shared<MainViewController_iPhone>();
    // Must precede the lines below, which reach the navigation bar and the view through
    // navController_.
    setNavController(std::make_shared<ui::NavigationController>(main));
    navController_->navigationBar().setBarStyle(ui::BarStyle::BlackTranslucent);
    window_->addSubview(navController_->view());
    window_->setBackgroundColor(ui::Color::black());
}
