/*
 * Tracks running requests and live queues, and lends each side path to one claimant at a time. The
 * static methods all reach one shared instance, whose construction on first use hooks the main run
 * loop's reset. Only the side paths are locked; the two lists rely on a single thread.
 */
#include "platform/net/RequestRegistry.h"

#include "platform/base/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

#include <algorithm>

namespace net {

RequestRegistry::RequestRegistry()
{
    base::RunLoop::main().addResetHandler([this] { cancelEverythingSilently(); });
}

RequestRegistry& RequestRegistry::shared()
{
    static auto* registry = new RequestRegistry;
    return *registry;
}

void RequestRegistry::hold(std::shared_ptr<HttpRequest> request)
{
    shared().running_.push_back(std::move(request));
}

void RequestRegistry::release(const HttpRequest& request)
{
    // May drop the last reference, so a caller still using the request needs its own.
    std::erase_if(shared().running_, [&](const auto& held) { return held.get() == &request; });
}

std::shared_ptr<const std::string> RequestRegistry::claimSidePath(const std::string& path)
{
    RequestRegistry& registry = shared();
    std::lock_guard lock(registry.sidePathsMutex_);
    if (!registry.sidePaths_.insert(path).second)
        return nullptr;
    // The deleter runs on whichever thread drops the last copy, hence its lock; until then a
    // second claim of the same path gets null.
    return std::shared_ptr<const std::string>(new std::string(path), [&registry](const std::string* claimed) {
        {
            std::lock_guard lock(registry.sidePathsMutex_);
            registry.sidePaths_.erase(*claimed);
        }
        delete claimed;
    });
}

void RequestRegistry::addQueue(RequestQueue& queue)
{
    shared().queues_.push_back(&queue);
}

void RequestRegistry::removeQueue(const RequestQueue& queue)
{
    std::erase(shared().queues_, &queue);
}

// The queues first, so that none starts a waiting request as a running one ends.
void RequestRegistry::cancelEverythingSilently()
{
    // Walks a copy, because a queue destroyed meanwhile removes itself from queues_; the lookup
    // skips its dangling pointer.
    for (auto* queue : std::vector(queues_)) {
        if (std::find(queues_.begin(), queues_.end(), queue) != queues_.end())
            queue->cancelHeldRequestsSilently();
    }
    // The copy's references keep each request alive even if release() erases it during the loop.
    for (const auto& request : std::vector(running_))
        request->clearDelegatesAndCancel();
}

} // namespace net
