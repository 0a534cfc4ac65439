#pragma once

namespace net {

class HttpRequest;

// Told on the main thread when a request ends: exactly one of the two, once.
class HttpRequestDelegate {
public:
    virtual ~HttpRequestDelegate() = default;
    virtual void requestFinished(HttpRequest& request) = 0;
    virtual void requestFailed(HttpRequest& request) = 0;
};

} // namespace net
