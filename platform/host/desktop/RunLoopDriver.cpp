#include "platform/host/desktop/RunLoopDriver.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>

namespace host {

// Shared with the wake-up handler, which a worker thread may still be calling while the driver
// stops: it then finds no receiver and posts nothing.
struct RunLoopDriver::WakeUpPoster {
    std::mutex mutex;
    QObject* receiver = nullptr;
    RunLoopDriver* driver = nullptr;
    std::atomic<bool> queued{false};

    void post()
    {
        // One queued call serves every wake-up that comes before it runs.
        if (queued.exchange(true))
            return;
        std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(receiver, [target = driver] { target->runPending(); }, Qt::QueuedConnection);
    }

    void detach()
    {
        std::lock_guard lock(mutex);
        receiver = nullptr;
        driver = nullptr;
    }
};

RunLoopDriver::RunLoopDriver() : timer_(std::make_unique<QTimer>()), poster_(std::make_shared<WakeUpPoster>())
{
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { runPending(); });
}

RunLoopDriver::~RunLoopDriver()
{
    stop();
}

void RunLoopDriver::start()
{
    auto& loop = base::RunLoop::main();
    loop.adoptCurrentThreadAsMain();
    {
        std::lock_guard lock(poster_->mutex);
        poster_->receiver = timer_.get();
        poster_->driver = this;
    }
    loop.setWakeUpHandler([poster = poster_] { poster->post(); });
    // Work posted before the start has sent its wake-up to nobody.
    poster_->queued = false;
    poster_->post();
}

void RunLoopDriver::stop()
{
    base::RunLoop::main().setWakeUpHandler({});
    poster_->detach();
    timer_->stop();
}

void RunLoopDriver::runPending()
{
    // Cleared first: a wake-up while the tasks run must queue another call.
    poster_->queued = false;
    base::RunLoop::main().runPending();
    armForNextTimer();
}

void RunLoopDriver::armForNextTimer()
{
    auto next = base::RunLoop::main().nextTimerDate();
    if (!next) {
        timer_->stop();
        return;
    }
    double delay = std::ceil((*next - base::Clock::current().now()) * 1000);
    timer_->start(int(std::clamp(delay, 0.0, double(INT_MAX))));
}

std::optional<int> RunLoopDriver::armedWakeUpMilliseconds() const
{
    if (!timer_->isActive())
        return std::nullopt;
    return timer_->remainingTime();
}

} // namespace host
