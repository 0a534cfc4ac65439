#pragma once

#include <functional>
#include <memory>

namespace base {
class Timer;
}

namespace ui {

// A beat for a look that changes by itself (a caret that blinks, an indicator that turns). The
// repeating timer exists only while the ticker runs, so an owner that runs it only while it can
// be seen costs nothing otherwise. The destructor invalidates the timer, so a tick never reaches
// an owner that is gone; the tick may stop or restart the ticker.
class Ticker {
public:
    Ticker(double interval, std::function<void()> tick);
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    double interval() const { return interval_; }
    bool isRunning() const { return bool(timer_); }
    // The first tick comes a whole interval after starting.
    void setRunning(bool running);
    // While running: a whole interval again before the next tick.
    void restart();

private:
    void schedule();
    void stopTimer();

    double interval_;
    std::function<void()> tick_;
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
