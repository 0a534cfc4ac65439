#include "platform/base/RunLoop.h"

#include "platform/base/BackgroundActivity.h"
#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/base/VirtualClock.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace base {

RunLoop::RunLoop() : mainThread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main()
{
    static RunLoop* loop = new RunLoop; // never destroyed: worker threads may post until exit
    return *loop;
}

bool RunLoop::isMainThread() const
{
    return std::this_thread::get_id() == mainThread_;
}

void RunLoop::adoptCurrentThreadAsMain()
{
    mainThread_ = std::this_thread::get_id();
}

void RunLoop::post(std::function<void()> task)
{
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    BackgroundActivity::notifyChange();
    wakeUp();
}

void RunLoop::performOnMain(std::function<void()> task, bool waitUntilDone)
{
    if (isMainThread()) {
        task();
        return;
    }
    if (!waitUntilDone) {
        post(std::move(task));
        return;
    }
    // The waiter is released when the posted task is gone, whether it ran or a reset dropped it:
    // a dropped task must not leave a worker thread waiting for ever.
    struct Release {
        std::promise<void> done;
        ~Release() { done.set_value(); }
    };
    auto release = std::make_shared<Release>();
    auto finished = release->done.get_future();
    post([&task, release = std::move(release)] { task(); });
    finished.wait();
}

bool RunLoop::hasPendingTasks() const
{
    std::lock_guard lock(tasksMutex_);
    return !tasks_.empty();
}

bool RunLoop::runPostedTasks()
{
    bool ranAny = false;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(tasksMutex_);
            if (tasks_.empty())
                return ranAny;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        ranAny = true;
    }
}

std::shared_ptr<Timer> RunLoop::earliestTimer() const
{
    std::shared_ptr<Timer> earliest;
    for (const auto& timer : timers_) {
        if (!earliest || timer->fireDate_ < earliest->fireDate_
            || (timer->fireDate_ == earliest->fireDate_ && timer->sequence_ < earliest->sequence_))
            earliest = timer;
    }
    return earliest;
}

// A one-shot timer leaves the schedule before its action runs, so the action may schedule again.
void RunLoop::fire(Timer& timer)
{
    if (!timer.repeats_)
        removeTimer(&timer);
    timer.fire();
}

bool RunLoop::fireDueTimers(double now)
{
    bool firedAny = false;
    // Each firing may add or remove timers, so look for the earliest again every time.
    for (;;) {
        auto timer = earliestTimer();
        if (!timer || timer->fireDate_ > now)
            return firedAny;
        fire(*timer);
        firedAny = true;
        runPostedTasks();
    }
}

void RunLoop::runPending()
{
    runPostedTasks();
    fireDueTimers(Clock::current().now());
    if (passObserver_)
        passObserver_();
}

std::optional<double> RunLoop::nextTimerDate() const
{
    if (auto timer = earliestTimer())
        return timer->fireDate_;
    return std::nullopt;
}

void RunLoop::settle(double timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    runPostedTasks();
    while (BackgroundActivity::busyCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        BackgroundActivity::waitForChange(std::chrono::milliseconds(20));
        runPostedTasks();
    }
    runPostedTasks();
}

void RunLoop::advance(VirtualClock& clock, double seconds, double settleTimeoutSeconds)
{
    double target = clock.now() + std::max(0.0, seconds);
    settle(settleTimeoutSeconds);
    // One timer at a time, so that background work started by one firing has settled before the
    // next, even when both are due at the same moment.
    for (;;) {
        auto timer = earliestTimer();
        if (!timer || timer->fireDate_ > target)
            break;
        clock.advanceTo(timer->fireDate_);
        fire(*timer);
        settle(settleTimeoutSeconds);
    }
    clock.advanceTo(target);
    runPending();
}

void RunLoop::setWakeUpHandler(std::function<void()> handler)
{
    std::lock_guard lock(handlerMutex_);
    wakeUpHandler_ = std::move(handler);
}

void RunLoop::wakeUp()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(handlerMutex_);
        handler = wakeUpHandler_;
    }
    if (handler)
        handler();
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer)
{
    timer->sequence_ = nextSequence_++;
    timers_.push_back(std::move(timer));
    wakeUp();
}

void RunLoop::removeTimer(const Timer* timer)
{
    std::erase_if(timers_, [&](const auto& scheduled) { return scheduled.get() == timer; });
}

void RunLoop::addResetHandler(std::function<void()> handler)
{
    resetHandlers_.push_back(std::move(handler));
}

void RunLoop::reset()
{
    // A copy: a handler may add another, which waits for the next reset.
    auto handlers = resetHandlers_;
    for (const auto& handler : handlers)
        handler();
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(tasksMutex_);
        dropped.swap(tasks_);
    }
    dropped.clear(); // outside the lock: what the tasks hold may post as it goes
    auto timers = std::move(timers_);
    timers_.clear();
    // The actions go too: what they hold (views, controllers) must not outlive the reset.
    for (auto& timer : timers) {
        timer->valid_ = false;
        timer->action_ = nullptr;
    }
}

} // namespace base
