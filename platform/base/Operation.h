#pragma once

#include <atomic>
#include <functional>

namespace base {

// A unit of work for an OperationQueue; subclasses put the work in main().
class Operation {
public:
    virtual ~Operation() = default;
    virtual void main() = 0;

    bool isExecuting() const { return executing_; }
    bool isFinished() const { return finished_; }

private:
    friend class OperationQueue;
    std::atomic<bool> executing_ = false;
    std::atomic<bool> finished_ = false;
};

// An operation made from a function.
class BlockOperation : public Operation {
public:
    explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
    void main() override { block_(); }

private:
    std::function<void()> block_;
};

} // namespace base
