#pragma once

// Host-internal: application code never includes this.

#include <memory>
#include <optional>

class QTimer;

namespace host {

// Runs the main run loop inside Qt's event loop. A wake-up from any thread queues one call that
// runs what is pending, and a single single-shot timer is armed for the next timer's date, so an
// idle application is never woken.
class RunLoopDriver {
public:
    RunLoopDriver();
    ~RunLoopDriver();
    RunLoopDriver(const RunLoopDriver&) = delete;
    RunLoopDriver& operator=(const RunLoopDriver&) = delete;

    // On the thread of Qt's event loop, which becomes the run loop's main thread.
    void start();
    void stop();

    // Milliseconds until the armed wake-up; null when none is armed.
    std::optional<int> armedWakeUpMilliseconds() const;

private:
    struct WakeUpPoster;
    void runPending();
    void armForNextTimer();

    std::unique_ptr<QTimer> timer_;
    std::shared_ptr<WakeUpPoster> poster_;
};

} // namespace host
