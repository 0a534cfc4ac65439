#pragma once

#include <memory>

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
};

} // namespace ui
