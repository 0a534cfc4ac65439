#pragma once
// Ready: openURL and receiveRemoteNotification are settled; changes from here on are compatible.

#include "platform/ui/ApplicationDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
class PropertyValue;
}

namespace ui {

class Window;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

// The running application: its windows, its state and its delegate. The host makes it, drives its
// life with the transitions below and feeds its windows.
class Application {
public:
    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    ApplicationDelegate* delegate() const { return delegate_.get(); }

    // Back to front; a window counts from makeKeyAndVisible until it is destroyed.
    std::vector<std::shared_ptr<Window>> windows() const;
    Window* keyWindow() const;
    ApplicationState applicationState() const { return state_; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number);
    void setBadgeObserver(std::function<void(int)> observer) { badgeObserver_ = std::move(observer); }

    // Asks the installed push service (services::PushService) for a device token; its answer
    // reaches the delegate on the main thread, after the caller has returned. Without a push
    // service nothing happens. types: a mask of PushService::kBadge, kSound and kAlert.
    void registerForRemoteNotificationTypes(int types);
    // A notification the host received: it goes to the delegate's didReceiveRemoteNotification at
    // once, whatever the state (the delegate asks applicationState() to know whether it is in front).
    void receiveRemoteNotification(const base::PropertyValue& payload);

    // Opens a link outside the application through the host (services::LinkOpener; a store link
    // opens as its web page where there is no store). True when it was handed on.
    bool openURL(const std::string& url);
    // A file handed in from outside, for the delegate (false without one, or when it declines).
    bool canOpenFile(const std::string& path);
    bool openFile(const std::string& path);

    // While screens change places no new finger comes down anywhere (they nest; fingers already
    // down go on).
    void beginIgnoringInteractionEvents() { ++ignoringInteraction_; }
    void endIgnoringInteractionEvents()
    {
        if (ignoringInteraction_ > 0)
            --ignoringInteraction_;
    }
    bool isIgnoringInteractionEvents() const { return ignoringInteraction_ > 0; }

    // Memory warnings go to the delegate, then to every observer (view controllers).
    using ObserverId = int;
    ObserverId addMemoryWarningObserver(std::function<void()> observer);
    void removeMemoryWarningObserver(ObserverId id);

    // Transitions, driven by the host. Each is ignored when it does not apply to the present state.
    void launch();
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    void receiveMemoryWarning();
    bool hasTerminated() const { return terminated_; }

    // Forgets windows, delegate and state (a host or test starting again in the same process).
    void reset();
    // Run by every reset first, for what keeps state of its own beside the application (panels
    // waiting to show); they stay registered.
    void addResetHandler(std::function<void()> handler) { resetHandlers_.push_back(std::move(handler)); }

    // In front of the windows of its level (behind those of a higher one); the front-most window
    // takes the keys.
    void windowBecameKey(std::shared_ptr<Window> window);
    // Off the list; the front-most window left becomes key.
    void windowClosed(const Window* window);
    // A listed window moves to the front of its new level.
    void windowLevelChanged(Window& window);

private:
    Application() = default;
    void placeInFrontOfItsLevel(std::shared_ptr<Window> window);

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    int badge_ = 0;
    int ignoringInteraction_ = 0;
    std::function<void(int)> badgeObserver_;
    std::vector<std::pair<ObserverId, std::function<void()>>> memoryObservers_;
    std::vector<std::function<void()>> resetHandlers_;
    ObserverId nextObserverId_ = 1;
    // Moves on at every reset, so that an answer meant for an application since reset is dropped.
    int generation_ = 0;
};

} // namespace ui
