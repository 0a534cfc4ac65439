#pragma once

#include "platform/base/BackgroundActivity.h"
#include "platform/base/Operation.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

// Runs operations on worker threads, first in first out, at most maxConcurrentOperationCount at a
// time. An operation counts from being added until its main() has returned.
class OperationQueue {
public:
    static constexpr int kDefaultMaxConcurrentOperationCount = -1; // as many as there are cores

    OperationQueue() = default;
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;
    // Waits for every operation already added to finish.
    ~OperationQueue();

    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;

    void addOperation(std::shared_ptr<Operation> operation);
    void addOperation(std::function<void()> block);

    std::size_t operationCount() const;
    void waitUntilAllOperationsAreFinished();

private:
    int effectiveLimit() const;
    void startWorkersIfNeeded();
    void runWorker();
    void joinFinishedWorkers();

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Operation>> pending_;
    int running_ = 0;
    int maxConcurrent_ = kDefaultMaxConcurrentOperationCount;

    struct Worker {
        std::thread thread;
        bool done = false;
    };
    std::list<Worker> workers_;
    // One per operation not yet finished: a virtual-clock host waits for them before moving time.
    std::vector<std::unique_ptr<BackgroundActivity::Token>> activity_;
    int activeWorkers_ = 0;
};

} // namespace base
