#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace net {

class HttpRequest;

// Runs requests, at most maxConcurrentOperationCount (4) at a time, in the order they were added,
// once it has been started with go(); requests added after go() start as soon as there is room.
// The queue's finish and failure handlers are told of each request (after the request's own
// delegate), on the main thread. When a request fails and shouldCancelAllRequestsOnFailure is on
// (the default), every other request the queue holds, running or waiting, is cancelled and
// reported as failed too. With accurate progress, a request whose answer names no length sends a
// HEAD request for the same URL to learn it.
class RequestQueue {
public:
    static constexpr int kDefaultMaxConcurrentOperationCount = 4;

    RequestQueue();
    // Cancels what it still holds without telling anyone.
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const { return maxConcurrent_; }
    void setShowAccurateProgress(bool on) { accurateProgress_ = on; }
    bool showAccurateProgress() const { return accurateProgress_; }
    void setShouldCancelAllRequestsOnFailure(bool on) { cancelAllOnFailure_ = on; }
    void setRequestDidFinish(std::function<void(HttpRequest&)> handler) { didFinish_ = std::move(handler); }
    void setRequestDidFail(std::function<void(HttpRequest&)> handler) { didFail_ = std::move(handler); }
    // Told when the last request the queue held has ended.
    void setQueueDidFinish(std::function<void()> handler) { queueDidFinish_ = std::move(handler); }

    void addOperation(std::shared_ptr<HttpRequest> request);
    void go();
    bool isSuspended() const { return suspended_; }
    // Requests waiting or running. A request leaves the count as it ends, before its callbacks
    // run: in the finish callback of the last one the count is already 0.
    std::size_t operationCount() const { return waiting_.size() + running_.size(); }
    // Each one still held is reported as failed (Cancelled).
    void cancelAllOperations();

private:
    friend class HttpRequest;
    friend class RequestRegistry;
    void startWaitingRequests();
    void requestEnded(HttpRequest& request, bool failed, bool silently);
    std::shared_ptr<HttpRequest> takeOut(const HttpRequest& request);
    std::vector<std::shared_ptr<HttpRequest>> heldRequests() const;
    void cancelRequests(const std::vector<std::shared_ptr<HttpRequest>>& requests);
    void tellQueueDidFinishIfEmpty();
    void cancelHeldRequestsSilently();

    int maxConcurrent_ = kDefaultMaxConcurrentOperationCount;
    bool accurateProgress_ = false;
    bool cancelAllOnFailure_ = true;
    bool suspended_ = true;
    std::function<void(HttpRequest&)> didFinish_;
    std::function<void(HttpRequest&)> didFail_;
    std::function<void()> queueDidFinish_;
    std::deque<std::shared_ptr<HttpRequest>> waiting_;
    std::vector<std::shared_ptr<HttpRequest>> running_;
    // While above 0, requests are being cancelled together: none starts, and the call that began
    // it starts the waiting ones and tells the end afterwards.
    int cancellingDepth_ = 0;
    // While above 0, the queue is telling of a request's end: the queue's own end is told by the
    // outermost call, once its callbacks have returned.
    int reportingDepth_ = 0;
    // Lets a callback destroy the queue: the code after it checks this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace net
