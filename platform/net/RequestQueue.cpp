#include "platform/net/RequestQueue.h"

#include "platform/net/HttpRequest.h"
#include "platform/net/RequestRegistry.h"

#include <algorithm>

namespace net {

RequestQueue::RequestQueue()
{
    RequestRegistry::addQueue(*this);
}

RequestQueue::~RequestQueue()
{
    RequestRegistry::removeQueue(*this);
    cancelHeldRequestsSilently();
}

// Each leaves the queue before it is cancelled, so that none of the waiting ones starts.
void RequestQueue::cancelHeldRequestsSilently()
{
    auto held = heldRequests();
    waiting_.clear();
    running_.clear();
    for (const auto& request : held) {
        request->queue_ = nullptr;
        request->clearDelegatesAndCancel();
    }
}

void RequestQueue::setMaxConcurrentOperationCount(int count)
{
    count = std::max(1, count);
    if (count == maxConcurrent_)
        return;
    maxConcurrent_ = count;
    startWaitingRequests();
}

void RequestQueue::addOperation(std::shared_ptr<HttpRequest> request)
{
    if (!request || request->state_ != HttpRequest::State::Ready || request->queue_)
        return;
    request->queue_ = this;
    request->state_ = HttpRequest::State::Queued;
    waiting_.push_back(std::move(request));
    startWaitingRequests();
}

void RequestQueue::go()
{
    suspended_ = false;
    startWaitingRequests();
}

void RequestQueue::cancelAllOperations()
{
    auto held = heldRequests();
    if (held.empty())
        return;
    bool outermost = cancellingDepth_ == 0;
    auto alive = std::weak_ptr<bool>(alive_);
    cancelRequests(held);
    if (alive.expired() || !outermost)
        return;
    // What the failure callbacks added meanwhile runs now.
    startWaitingRequests();
    tellQueueDidFinishIfEmpty();
}

void RequestQueue::startWaitingRequests()
{
    while (!suspended_ && cancellingDepth_ == 0 && !waiting_.empty() && int(running_.size()) < maxConcurrent_) {
        auto request = std::move(waiting_.front());
        waiting_.pop_front();
        running_.push_back(request);
        request->wantsAccurateProgress_ = accurateProgress_;
        request->startTransfer();
    }
}

// A request leaves the lists before anyone is told, so that operationCount() in its callbacks
// no longer counts it. The others to cancel after a failure are the ones held at that moment:
// what the callbacks add afterwards is not cut short by an earlier failure.
void RequestQueue::requestEnded(HttpRequest& request, bool failed, bool silently)
{
    auto held = takeOut(request);
    const auto& error = request.error();
    bool cancelOthers = failed && !silently && cancelAllOnFailure_ && cancellingDepth_ == 0 && error
        && error->kind != HttpErrorKind::Cancelled;
    std::vector<std::shared_ptr<HttpRequest>> others;
    if (cancelOthers)
        others = heldRequests();

    auto alive = std::weak_ptr<bool>(alive_);
    ++reportingDepth_;
    if (!silently) {
        request.tellDelegate(failed);
        if (alive.expired())
            return;
        if (auto handler = failed ? didFail_ : didFinish_)
            handler(request);
        if (alive.expired())
            return;
    }
    if (!others.empty()) {
        cancelRequests(others);
        if (alive.expired())
            return;
    }
    --reportingDepth_;
    if (cancellingDepth_ > 0)
        return;
    startWaitingRequests();
    if (!silently)
        tellQueueDidFinishIfEmpty();
}

std::shared_ptr<HttpRequest> RequestQueue::takeOut(const HttpRequest& request)
{
    std::shared_ptr<HttpRequest> held;
    auto matches = [&](const std::shared_ptr<HttpRequest>& candidate) {
        if (candidate.get() != &request)
            return false;
        held = candidate;
        return true;
    };
    std::erase_if(running_, matches);
    std::erase_if(waiting_, matches);
    return held;
}

std::vector<std::shared_ptr<HttpRequest>> RequestQueue::heldRequests() const
{
    std::vector<std::shared_ptr<HttpRequest>> held(running_.begin(), running_.end());
    held.insert(held.end(), waiting_.begin(), waiting_.end());
    return held;
}

// Cancelling one may end others through callbacks (re-entrantly): each is cancelled only if
// this queue still holds it, and none of the waiting ones starts in between.
void RequestQueue::cancelRequests(const std::vector<std::shared_ptr<HttpRequest>>& requests)
{
    auto alive = std::weak_ptr<bool>(alive_);
    ++cancellingDepth_;
    for (const auto& request : requests) {
        if (request->queue_ == this)
            request->cancel();
        if (alive.expired())
            return;
    }
    --cancellingDepth_;
}

void RequestQueue::tellQueueDidFinishIfEmpty()
{
    if (reportingDepth_ > 0 || operationCount() != 0)
        return;
    if (auto handler = queueDidFinish_)
        handler();
}

} // namespace net
