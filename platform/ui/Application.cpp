/*
 * Holds the application's one shared state: its launch and foreground state, its delegate, its
 * badge and the list of open windows. The host drives the life cycle through launch, becomeActive,
 * resignActive, enterBackground and terminate, whose guards ignore calls that do not fit the
 * current state, so that the delegate hears each change once and in order. Windows are held weakly
 * and sorted by level, back to front, the last one being the key window. No lock guards this
 * state, so answers from other threads come in through the main run loop.
 */
#include "platform/ui/Application.h"

#include "platform/base/RunLoop.h"
#include "platform/media/Image.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/PushService.h"
#include "platform/ui/SharedPictures.h"
#include "platform/ui/Window.h"

#include <malloc.h>

#include <algorithm>

namespace ui {

Application& Application::shared()
{
    static Application application;
    return application;
}

// Back to front. The strong pointers keep each window alive while the caller walks the copy, even
// if one closes meanwhile.
std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> alive;
    for (const auto& weak : windows_) {
        if (auto window = weak.lock())
            alive.push_back(std::move(window));
    }
    return alive;
}

Window* Application::keyWindow() const
{
    return keyWindow_.lock().get();
}

void Application::setApplicationIconBadgeNumber(int number)
{
    if (number == badge_)
        return;
    badge_ = number;
    if (badgeObserver_)
        badgeObserver_(number);
}

void Application::registerForRemoteNotificationTypes(int types)
{
    auto service = services::PushService::current();
    if (!service)
        return;
    // reset() raises the generation, so an answer to a request made before it finds another number
    // and is dropped instead of reaching the next delegate.
    int generation = generation_;
    service->registerForRemoteNotifications(types, [generation](std::optional<services::DeviceToken> token,
                                                                std::string error) {
        // Posted even from the main thread: the delegate hears of it after the caller returned,
        // never in the middle of its launch.
        base::RunLoop::main().post([generation, token = std::move(token), error = std::move(error)] {
            auto& application = Application::shared();
            auto delegate = application.delegate_;
            if (application.generation_ != generation || !delegate)
                return;
            if (token)
                delegate->didRegisterForRemoteNotificationsWithDeviceToken(application, *token);
            else
                delegate->didFailToRegisterForRemoteNotificationsWithError(application, error);
        });
    });
}

void Application::receiveRemoteNotification(const base::PropertyValue& payload)
{
    if (delegate_)
        delegate_->didReceiveRemoteNotification(*this, payload);
}

bool Application::openURL(const std::string& url)
{
    return services::LinkOpener::openURL(url);
}

bool Application::canOpenFile(const std::string& path)
{
    // The copy keeps the delegate alive through the call, even if the call replaces it. Without a
    // delegate the answer is false.
    auto keep = delegate_;
    return keep && keep->canOpenFile(*this, path);
}

bool Application::openFile(const std::string& path)
{
    auto keep = delegate_;
    return keep && keep->openFile(*this, path);
}

Application::ObserverId Application::addMemoryWarningObserver(std::function<void()> observer)
{
    // reset() does not restart the ids, so one kept from before it can never remove a newer
    // observer.
    ObserverId id = nextObserverId_++;
    memoryObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Application::removeMemoryWarningObserver(ObserverId id)
{
    std::erase_if(memoryObservers_, [&](const auto& entry) { return entry.first == id; });
}

void Application::launch()
{
    if (launched_)
        return;
    // Set before the delegate is told, so that a launch() from within its callback returns at
    // once.
    launched_ = true;
    state_ = ApplicationState::Inactive;
    if (delegate_)
        delegate_->didFinishLaunching(*this);
}

void Application::becomeActive()
{
    if (!launched_ || terminated_ || state_ == ApplicationState::Active)
        return;
    // Coming from the background passes through Inactive: the delegate hears willEnterForeground,
    // then didBecomeActive.
    if (state_ == ApplicationState::Background)
        enterForeground();
    state_ = ApplicationState::Active;
    if (delegate_)
        delegate_->didBecomeActive(*this);
}

void Application::resignActive()
{
    if (state_ != ApplicationState::Active)
        return;
    // Told while the state is still Active; the other transitions change the state first.
    if (delegate_)
        delegate_->willResignActive(*this);
    state_ = ApplicationState::Inactive;
}

void Application::enterBackground()
{
    if (!launched_ || terminated_ || state_ == ApplicationState::Background)
        return;
    // An active application becomes inactive first, so the delegate hears willResignActive before
    // didEnterBackground.
    resignActive();
    for (auto& window : windows())
        window->cancelTouches(0);
    state_ = ApplicationState::Background;
    if (delegate_)
        delegate_->didEnterBackground(*this);
}

void Application::enterForeground()
{
    if (state_ != ApplicationState::Background)
        return;
    state_ = ApplicationState::Inactive;
    if (delegate_)
        delegate_->willEnterForeground(*this);
}

void Application::terminate()
{
    if (!launched_ || terminated_)
        return;
    resignActive();
    terminated_ = true;
    if (delegate_)
        delegate_->willTerminate(*this);
}

void Application::receiveMemoryWarning()
{
    if (delegate_)
        delegate_->didReceiveMemoryWarning(*this);
    // By id, so that an observer removed by an earlier one (a controller let go) is not called.
    std::vector<ObserverId> ids;
    for (const auto& entry : memoryObservers_)
        ids.push_back(entry.first);
    for (ObserverId id : ids) {
        auto it = std::find_if(memoryObservers_.begin(), memoryObservers_.end(),
                               [&](const auto& entry) { return entry.first == id; });
        if (it == memoryObservers_.end())
            continue;
        // A copy, since an observer that removes itself would otherwise destroy the function while
        // it runs.
        auto observer = it->second;
        observer();
    }
    // What the toolkit keeps only to draw faster is made again when needed.
    SharedPictures::shared().purge();
    media::Image::purgeNamedImages();
    // The pictures just let go are megabytes in the heap: hand the free pages back to the system,
    // which is what the warning asked for (between warnings the heap keeps them for the next picture).
    malloc_trim(0);
}

void Application::reset()
{
    // The handlers run while the delegate and windows are still in place. They stay registered and
    // run again at the next reset.
    for (const auto& handler : resetHandlers_)
        handler();
    delegate_.reset();
    windows_.clear();
    keyWindow_.reset();
    state_ = ApplicationState::Inactive;
    launched_ = false;
    terminated_ = false;
    badge_ = 0;
    ignoringInteraction_ = 0;
    badgeObserver_ = nullptr;
    memoryObservers_.clear();
    ++generation_;
}

void Application::windowBecameKey(std::shared_ptr<Window> window)
{
    placeInFrontOfItsLevel(std::move(window));
}

void Application::windowLevelChanged(Window& window)
{
    auto listed = std::find_if(windows_.begin(), windows_.end(),
                               [&](const auto& weak) { return weak.lock().get() == &window; });
    if (listed != windows_.end())
        placeInFrontOfItsLevel(listed->lock());
}

// A window made key while an alert is up goes behind the alert, which keeps the keys and the
// fingers until it has gone.
void Application::placeInFrontOfItsLevel(std::shared_ptr<Window> window)
{
    // Taking the window out first keeps it from being listed twice. Dropping expired entries as
    // well is what lets the search below use lock() without a null check.
    std::erase_if(windows_, [&](const auto& weak) {
        auto alive = weak.lock();
        return !alive || alive == window;
    });
    // The first window of a strictly higher level: with levels 0, 0, 5, a new window of level 0
    // goes in at index 2, in front of its equals, and the one of level 5 stays key.
    auto higher = std::find_if(windows_.begin(), windows_.end(), [&](const auto& weak) {
        return weak.lock()->windowLevel() > window->windowLevel();
    });
    windows_.insert(higher, window);
    keyWindow_ = windows_.back();
}

void Application::windowClosed(const Window* window)
{
    std::erase_if(windows_, [&](const auto& weak) {
        auto alive = weak.lock();
        return !alive || alive.get() == window;
    });
    // A window already being destroyed no longer locks, so the pointer comparison misses it and
    // expired() catches it. A key window that is still alive keeps its place when another closes.
    if (keyWindow_.lock().get() == window || keyWindow_.expired())
        keyWindow_ = windows_.empty() ? std::weak_ptr<Window>() : windows_.back();
}

} // namespace ui
