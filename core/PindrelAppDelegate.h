#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <memory>

namespace base {
class OperationQueue;
class Timer;
} // namespace base
namespace ui {
class NavigationController;
class View;
class Window;
} // namespace ui
class DBManager;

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
    std::shared_ptr<ui::NavigationController> navController_;
    DBManager* dbMgr = nullptr;
    std::unique_ptr<base::OperationQueue> queue;
    std::shared_ptr<base::Timer> progressTimer_;
    std::shared_ptr<ui::View> upgradingView;
    std::shared_ptr<ui::Window> window_;
};
