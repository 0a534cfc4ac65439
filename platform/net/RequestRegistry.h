#pragma once

// Internal to platform/net: application code never includes it.

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace net {

class HttpRequest;
class RequestQueue;

// What the client holds for the whole process, on the main thread: the requests running on their
// own or in a queue (kept alive until they end), the side files they write into, and the live
// queues. A reset of the main run loop drops the reports these wait for, so it ends them all
// without telling anyone.
class RequestRegistry {
public:
    static void hold(std::shared_ptr<HttpRequest> request);
    static void release(const HttpRequest& request);

    // The side file for a running request to write into; null when another one has it already. It
    // is given back when the last holder lets go: the request when it ends, or its transfer, which
    // may still be removing the file on the network thread. Safe from any thread.
    static std::shared_ptr<const std::string> claimSidePath(const std::string& path);

    static void addQueue(RequestQueue& queue);
    static void removeQueue(const RequestQueue& queue);

private:
    RequestRegistry();
    // Never destroyed, like the main run loop whose tasks end the requests.
    static RequestRegistry& shared();
    void cancelEverythingSilently();

    std::vector<std::shared_ptr<HttpRequest>> running_;
    std::mutex sidePathsMutex_;
    std::set<std::string> sidePaths_;
    std::vector<RequestQueue*> queues_;
};

} // namespace net
