#pragma once

#include <memory>
#include <string>

namespace base {
class PropertyValue;
}
namespace services {
class DeviceToken;
}

namespace ui {

class Application;
class Window;

// What the application is told about its life. Launching makes its window; the rest are optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The window a main interface supplies, given before the launch; delegates that make their own
    // window ignore it.
    virtual void setWindow(std::shared_ptr<Window>) {}
    virtual bool didFinishLaunching(Application& application) = 0;
    virtual void didBecomeActive(Application&) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void willTerminate(Application&) {}
    virtual void didReceiveMemoryWarning(Application&) {}
    // The answer to Application::registerForRemoteNotificationTypes.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const services::DeviceToken&) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string&) {}
    // A notification's payload (a dictionary) as the push service delivered it.
    virtual void didReceiveRemoteNotification(Application&, const base::PropertyValue&) {}
    // A file the user hands the application from outside (dropped on its window). canOpenFile is
    // asked while the file is held over the window, so it must be quick; openFile is told once the
    // file is let go, and answers whether it took it.
    virtual bool canOpenFile(Application&, const std::string&) { return false; }
    virtual bool openFile(Application&, const std::string&) { return false; }
};

} // namespace ui
