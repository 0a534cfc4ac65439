#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <memory>
#include <string>

namespace base {
class OperationQueue;
class PropertyValue;
class Timer;
} // namespace base
namespace ui {
class NavigationController;
class View;
class Window;
} // namespace ui
class DBManager;
class MainViewController_iPhone;

// The entry point: opens the database, brings the stored data up to the current version behind an
// "Upgrading..." overlay when it must, then builds the interface around the main screen. It closes
// the database whenever the application leaves the foreground.
class PindrelAppDelegate : public ui::ApplicationDelegate {
public:
    PindrelAppDelegate();
    ~PindrelAppDelegate() override;

    bool didFinishLaunching(ui::Application& application) override;
    void willResignActive(ui::Application&) override {}
    void didEnterBackground(ui::Application& application) override;
    void willEnterForeground(ui::Application& application) override;
    void didBecomeActive(ui::Application& application) override;
    void willTerminate(ui::Application& application) override;
    // The token goes to the content server in one request that runs on its own: launch and the
    // screen never wait for it, and its answer is not looked at.
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                          const services::DeviceToken& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application,
                                                          const std::string& error) override;
    // Clears the badge whatever the state; only in front does it show the alert, with the text
    // under "aps" / "alert" of the payload (empty when the payload has none).
    void didReceiveRemoteNotification(ui::Application& application, const base::PropertyValue& payload) override;
    // A picture dropped on the window becomes the photo, as one picked in the photo workbench,
    // while the main screen is in front and idle. The answer during the drag reads only the
    // file's head.
    bool canOpenFile(ui::Application& application, const std::string& path) override;
    bool openFile(ui::Application& application, const std::string& path) override;
    // The text a notification's alert shows.
    static std::string alertTextOf(const base::PropertyValue& payload);
    // The content server's form of a device token: its description without the brackets and spaces.
    static std::string cleanedDeviceToken(const std::string& description);

    void upgrade();
    void upgradeStatus();
    void initUI();

    const std::shared_ptr<ui::NavigationController>& navController() const { return navController_; }
    void setNavController(std::shared_ptr<ui::NavigationController> controller);
    const std::shared_ptr<base::Timer>& progressTimer() const { return progressTimer_; }
    void setProgressTimer(std::shared_ptr<base::Timer> timer);
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) override;

private:
    static void setUpRatingPrompt();
    // Null until the interface is built.
    MainViewController_iPhone* mainScreen() const;

    std::shared_ptr<ui::NavigationController> navController_;
    DBManager* dbMgr = nullptr;
    std::unique_ptr<base::OperationQueue> queue;
    std::shared_ptr<base::Timer> progressTimer_;
    std::shared_ptr<ui::View> upgradingView;
    std::shared_ptr<ui::Window> window_;
};
