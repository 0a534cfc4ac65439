#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace base {

class Timer;
class VirtualClock;

// The main thread's run loop: tasks posted from any thread, and timers. The host drives it: it
// runs what is ready and sleeps until the next timer or the next posted task (it is told through
// the wake-up handler), so that an idle application does no work at all.
class RunLoop {
public:
    static RunLoop& main();

    // The thread that made the main run loop first, unless a host adopts another one.
    bool isMainThread() const;
    void adoptCurrentThreadAsMain();

    // Runs the task on the main thread after what is already queued. Safe from any thread.
    void post(std::function<void()> task);
    // From the main thread the task runs at once; otherwise it is posted and, when asked, the
    // caller waits until it has run.
    void performOnMain(std::function<void()> task, bool waitUntilDone);

    // Runs the tasks posted so far (and those they post), then the timers that are due.
    void runPending();
    std::optional<double> nextTimerDate() const;
    bool hasPendingTasks() const;

    // Moves a virtual clock by the given time, firing every timer that falls due on the way in
    // the order of its date, with the clock set to that date; posted tasks run in between.
    // Before each firing, background work is given up to settleTimeout of real time to finish and
    // report back.
    void advance(VirtualClock& clock, double seconds, double settleTimeoutSeconds = 10);
    // Runs posted work while background work is still busy, up to the time-out of real time.
    void settle(double timeoutSeconds);

    // Called from any thread whenever a task was posted or the timer schedule changed.
    void setWakeUpHandler(std::function<void()> handler);
    // Told at the end of every pass that ran what was due (watchers that look at the process now
    // and then without a timer of their own, so an idle process stays asleep).
    void setPassObserver(std::function<void()> observer) { passObserver_ = std::move(observer); }

    // Drops every task and timer (hosts and tests start from a clean loop).
    void reset();
    // Told by every reset, before the tasks and timers go, to end work of its own that would
    // otherwise wait for ever for what the reset drops (running transfers). Main thread; kept
    // across resets.
    void addResetHandler(std::function<void()> handler);

private:
    friend class Timer;
    RunLoop();
    void addTimer(std::shared_ptr<Timer> timer);
    void removeTimer(const Timer* timer);
    bool runPostedTasks();
    void fire(Timer& timer);
    bool fireDueTimers(double now);
    std::shared_ptr<Timer> earliestTimer() const;
    void wakeUp();

    std::thread::id mainThread_;
    mutable std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_; // main thread only
    unsigned long nextSequence_ = 0;
    std::function<void()> wakeUpHandler_;
    std::function<void()> passObserver_;
    std::vector<std::function<void()>> resetHandlers_; // main thread only
    std::mutex handlerMutex_;
};

} // namespace base
