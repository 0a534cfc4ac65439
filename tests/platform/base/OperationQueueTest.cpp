/*
 * Runs the operation queue on real threads to see how many blocks run at once, in what order, on
 * which thread, and what destruction waits for. A gate holds operations inside their bodies, so
 * the first test can count them without sleeping. The gate must be opened before waiting for the
 * queue, or the wait would not end.
 */
#include "platform/base/OperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

using base::OperationQueue;

namespace {

// Holds every operation that reaches it until released, so the test sees the queue mid-run.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        // Operations and the test wait on the same condition variable for different things, so all
        // are woken and each checks its own condition.
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitForWaiting(int count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= count; });
    }
    int waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Arrivals so far; it is not lowered when operations leave.
    int waiting_ = 0;
    bool open_ = false;
};

} // namespace

TEST(OperationQueueTest, RunsAtMostTheLimitAtOnceAndCountsUntilFinished)
{
    for (int limit : {1, 2, 4}) {
        OperationQueue queue;
        queue.setMaxConcurrentOperationCount(limit);
        Gate gate;
        std::atomic<int> running = 0, most = 0;
        for (int i = 0; i < 6; ++i) {
            queue.addOperation([&] {
                int now = ++running;
                // Raises most to now unless another thread has put it higher already; a failed
                // exchange reloads seen, and the loop tries again or stops.
                for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
                }
                gate.pass();
                --running;
            });
        }
        gate.waitForWaiting(limit);
        // The count covers running and queued operations alike: with a limit of 2, two are inside
        // the gate and four still queued, which makes 6.
        EXPECT_EQ(queue.operationCount(), 6u);
        EXPECT_EQ(gate.waiting(), limit);
        gate.open();
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(queue.operationCount(), 0u);
        EXPECT_EQ(most.load(), limit);
    }
}

TEST(OperationQueueTest, OneAtATimeKeepsTheOrderAndRunsOffTheCallingThread)
{
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    std::vector<int> order;
    std::atomic<bool> onOtherThread = true;
    auto caller = std::this_thread::get_id();
    for (int i = 0; i < 20; ++i) {
        queue.addOperation([&, i] {
            // Needs no lock, as one operation runs at a time and the test reads order only after
            // the wait.
            order.push_back(i);
            onOtherThread = onOtherThread && std::this_thread::get_id() != caller;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(onOtherThread);
}

TEST(OperationQueueTest, OperationStateAndDestructionWaitForTheWork)
{
    auto operation = std::make_shared<base::BlockOperation>([] {});
    std::atomic<int> done = 0;
    {
        // There is no explicit wait here: leaving the scope has to finish all eleven operations.
        OperationQueue queue;
        queue.addOperation(operation);
        for (int i = 0; i < 10; ++i)
            queue.addOperation([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 10);
    EXPECT_TRUE(operation->isFinished());
    EXPECT_FALSE(operation->isExecuting());
}
