#pragma once

#include <functional>
#include <memory>

namespace base {

// A timer on the main run loop. The run loop keeps a scheduled timer alive until it is invalidated
// or, when it does not repeat, until it has fired. A repeating timer that falls behind skips the
// firings it missed rather than firing several times at once.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Action action);

    void invalidate();
    bool isValid() const { return valid_; }
    bool repeats() const { return repeats_; }
    double interval() const { return interval_; }
    double fireDate() const { return fireDate_; }

    Timer(double interval, bool repeats, Action action);

private:
    friend class RunLoop;
    void fire();

    double interval_;
    bool repeats_;
    Action action_;
    double fireDate_ = 0;
    bool valid_ = true;
    unsigned long sequence_ = 0; // keeps timers due at the same moment in scheduling order
};

} // namespace base
