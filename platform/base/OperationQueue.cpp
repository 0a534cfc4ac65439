/*
 * Runs queued operations on threads that are made on demand and end when they find nothing to
 * take. Adding work or changing the limit starts workers, and each one loops in runWorker, taking
 * from the front of the queue. One mutex guards the queue, the counters and the worker list, and
 * it is released while an operation runs.
 */
#include "platform/base/OperationQueue.h"

#include <algorithm>

namespace base {

OperationQueue::~OperationQueue()
{
    waitUntilAllOperationsAreFinished();
    // Joined outside the lock: a worker takes it once more to mark itself done.
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers)
        worker.thread.join();
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard lock(mutex_);
        maxConcurrent_ = count;
    }
    startWorkersIfNeeded();
}

int OperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation)
{
    if (!operation)
        return;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(operation));
        activity_.push_back(std::make_unique<BackgroundActivity::Token>());
    }
    startWorkersIfNeeded();
}

void OperationQueue::addOperation(std::function<void()> block)
{
    addOperation(std::make_shared<BlockOperation>(std::move(block)));
}

std::size_t OperationQueue::operationCount() const
{
    std::lock_guard lock(mutex_);
    return pending_.size() + std::size_t(running_);
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && running_ == 0; });
}

int OperationQueue::effectiveLimit() const
{
    if (maxConcurrent_ > 0)
        return maxConcurrent_;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void OperationQueue::startWorkersIfNeeded()
{
    std::lock_guard lock(mutex_);
    joinFinishedWorkers();
    // With a limit of 4, one operation pending and two running, three workers are wanted.
    int wanted = std::min<int>(effectiveLimit(), int(pending_.size()) + running_);
    while (activeWorkers_ < wanted) {
        ++activeWorkers_;
        auto& worker = workers_.emplace_back();
        // The thread keeps a reference to its own entry, which stays valid because a list does not
        // move its elements when others come or go.
        worker.thread = std::thread([this, &worker] {
            runWorker();
            std::lock_guard doneLock(mutex_);
            worker.done = true;
        });
    }
}

void OperationQueue::runWorker()
{
    std::unique_lock lock(mutex_);
    // The limit is read again on each round, so lowering it retires workers: with three running
    // and a new limit of 1, the first two to finish leave and the last carries on.
    while (!pending_.empty() && running_ < effectiveLimit()) {
        auto operation = std::move(pending_.front());
        pending_.pop_front();
        ++running_;
        operation->executing_ = true;
        lock.unlock();
        operation->main();
        operation->executing_ = false;
        operation->finished_ = true;
        // Let go before the mutex is taken again, so that if this was the last reference, the
        // destructor runs without it held.
        operation.reset();
        lock.lock();
        --running_;
        activity_.pop_back();
        if (pending_.empty() && running_ == 0)
            idle_.notify_all();
    }
    // Lowered under the same hold of the mutex as the loop's last check, so work added afterwards
    // counts this worker as gone and can start another.
    --activeWorkers_;
}

// Called with the mutex held.
void OperationQueue::joinFinishedWorkers()
{
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace base
