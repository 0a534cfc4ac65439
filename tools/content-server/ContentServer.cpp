/*
 * Runs an HTTP server on a listener thread and answers every GET and HEAD from one handler that
 * bypasses httplib's routing. A request is logged, parsed to a key, checked for a fault, and then
 * either registers a push device or is resolved in the content folder; both ways end in deliver(),
 * which applies a served size and the fault. The State object holds all that the request threads
 * and the controlling thread share. stop() takes the server down in a fixed order, and start() may
 * be called again after it.
 */
#include "ContentServer.h"

#include "AcceptedConnections.h"
#include "ContentFolder.h"
#include "FaultTable.h"
#include "PushRegistrationLog.h"
#include "QueryString.h"
#include "RequestLog.h"
#include "RequestPath.h"
#include "ResponseDelivery.h"
#include "StallGate.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace contentserver {

namespace {

// Four downloads, the HEADs of accurate progress and a list at once, with room to spare: every
// keep-alive connection holds a thread while it is open.
constexpr unsigned kMinimumThreads = 16;
constexpr time_t kKeepAliveSeconds = 5;
constexpr std::size_t kKeepAliveRequests = 100;
// In the form of RequestPath::key(): no leading slash and no query.
constexpr const char* kPushRegistrationKey = "apns/register_push_device.php";

// Works on the raw target, still percent-encoded; without a '?' find gives npos and the whole
// target is kept.
std::string pathPartOf(const std::string& target)
{
    return target.substr(0, target.find('?'));
}

} // namespace

// Outlives a single run: stop() clears only the server and the port, so faults, served sizes, the
// push log path and the logged requests carry over to the next start().
struct ContentServer::State {
    explicit State(std::string folder) : content(std::move(folder)) {}

    void answer(const httplib::Request& request, httplib::Response& response);
    void registerPushDevice(const httplib::Request& request, httplib::Response& response, Fault fault);
    PushRegistrationLog::Outcome registrationOutcome(const httplib::Request& request);
    void deliver(httplib::Response& response, const std::string& key, std::optional<Resource> resource, Fault fault);

    ContentFolder content;
    FaultTable faults;
    std::shared_ptr<StallGate> stalls = std::make_shared<StallGate>();
    PushRegistrationLog pushLog;
    RequestLog requests;

    // Set once the accept loop has begun and reset after the listener is joined; start() and
    // stop() test it to learn whether the server is up.
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    std::string host;
    int port = 0;
};

void ContentServer::State::answer(const httplib::Request& request, httplib::Response& response)
{
    auto path = RequestPath::parse(pathPartOf(request.target));
    if (!path)
        return ResponseDelivery::sendNotFound(response);
    std::string key = path->key();
    Fault fault = faults.faultFor(key);
    // Answered before anything is read or recorded, so a registration under this fault leaves no
    // line in the push log. The other faults travel on to the delivery.
    if (fault == Fault::ErrorPage500)
        return ResponseDelivery::sendErrorPage(response);
    if (key == kPushRegistrationKey)
        return registerPushDevice(request, response, fault);
    deliver(response, key, content.resolve(*path), fault);
}

void ContentServer::State::registerPushDevice(const httplib::Request& request, httplib::Response& response,
                                              Fault fault)
{
    // The outcome is settled before the answer is sent, so a fault that cuts the answer short does
    // not undo a registration already written. A log that could not be written falls out of the
    // switch to the error page.
    switch (registrationOutcome(request)) {
    case PushRegistrationLog::Outcome::Recorded:
        return deliver(response, kPushRegistrationKey, Resource{ResponseBody::ofText("OK"), "text/plain; charset=utf-8"},
                       fault);
    case PushRegistrationLog::Outcome::Refused:
        return ResponseDelivery::sendText(response, 400, "Bad Request\n");
    case PushRegistrationLog::Outcome::NotWritten:
        break;
    }
    ResponseDelivery::sendErrorPage(response);
}

PushRegistrationLog::Outcome ContentServer::State::registrationOutcome(const httplib::Request& request)
{
    auto query = QueryString::ofTarget(request.target);
    auto appID = query.value("appid");
    auto token = query.value("token");
    // Catches a parameter that is missing or has a broken escape; one that is present but empty
    // passes here and is refused by the validity checks.
    if (!appID || !token)
        return PushRegistrationLog::Outcome::Refused;
    // A HEAD learns the answer a registration would get; only a GET registers.
    if (request.method == "HEAD") {
        bool wellFormed = PushRegistrationLog::isValidAppID(*appID) && PushRegistrationLog::isValidToken(*token);
        return wellFormed ? PushRegistrationLog::Outcome::Recorded : PushRegistrationLog::Outcome::Refused;
    }
    return pushLog.record(*appID, *token);
}

void ContentServer::State::deliver(httplib::Response& response, const std::string& key,
                                   std::optional<Resource> resource, Fault fault)
{
    auto servedSize = faults.servedSizeFor(key);
    if (!resource && !servedSize)
        return ResponseDelivery::sendNotFound(response);
    // A served size answers even a path with no file: zeros of that length.
    if (!resource)
        resource = Resource{ResponseBody::ofText({}), "application/octet-stream"};
    // Resizing comes before the fault, which therefore acts on the new length: a 10-byte file
    // served at 1000 bytes and dropped halfway breaks off after 500.
    if (servedSize)
        resource->body = resource->body.resizedTo(*servedSize);
    ResponseDelivery::send(response, *resource, fault, stalls);
}

ContentServer::ContentServer(std::string contentFolder) : state_(std::make_shared<State>(std::move(contentFolder))) {}

ContentServer::~ContentServer()
{
    stop();
}

void ContentServer::setPushLogPath(std::string path)
{
    state_->pushLog.setPath(std::move(path));
}

std::optional<int> ContentServer::start(const std::string& host, int port)
{
    // A second start keeps the running server and returns its port; the host and port passed in
    // are ignored.
    if (state_->server)
        return state_->port;
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] {
        // hardware_concurrency() may return 0 when it cannot tell; the minimum covers that too.
        return new httplib::ThreadPool(std::max(kMinimumThreads, std::thread::hardware_concurrency()));
    };
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    server->set_keep_alive_max_count(kKeepAliveRequests);
    // A plain pointer, because State owns the server that keeps this handler and a shared one
    // would form a cycle. It stays valid since the destructor stops the server before letting
    // State go.
    State* state = state_.get();
    // Every request is answered here, before httplib's routing, which would see the decoded path.
    server->set_pre_routing_handler([state](const httplib::Request& request, httplib::Response& response) {
        // Logged before the method is checked, so a POST shows up as well. Leaving out the query
        // keeps device tokens out of this log.
        state->requests.record(request.method + " " + pathPartOf(request.target));
        if (request.method != "GET" && request.method != "HEAD")
            return httplib::Server::HandlerResponse::Unhandled;
        state->answer(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Both ways of binding come down to the bound port or -1. On failure the local server is
    // simply destroyed and state_ is untouched, so start() can be tried again.
    int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        return std::nullopt;
    // Has to precede the listener thread, so that no request meets the gate still closed by an
    // earlier stop().
    state_->stalls->open();
    httplib::Server* running = server.get();
    // Ends the wait below if listening fails at once and is_running() never turns true.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    state_->listener = std::thread([running, finished] {
        running->listen_after_bind();
        *finished = true;
    });
    // stop() only reaches a server whose accept loop has begun.
    while (!running->is_running() && !*finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Moving the unique_ptr does not move the server itself, so the listener's raw pointer stays
    // good.
    state_->server = std::move(server);
    state_->host = host;
    state_->port = bound;
    return bound;
}

void ContentServer::stop()
{
    if (!state_->server)
        return;
    // The order matters. Stalled answers are let go and the accept loop is stopped, then the open
    // connections are shut down; otherwise join() would wait for the pool threads that still serve
    // them, up to the keep-alive time-out for idle ones. The port must still be set for
    // shutDown(), and the server may be destroyed only after the join because the listener uses
    // it.
    state_->stalls->close();
    state_->server->stop();
    AcceptedConnections::shutDown(state_->port);
    state_->listener.join();
    state_->server.reset();
    state_->port = 0;
}

int ContentServer::port() const
{
    return state_->port;
}

std::string ContentServer::baseURL() const
{
    const std::string& host = state_->host;
    bool anyAddress = host.empty() || host == "0.0.0.0" || host == "::";
    std::string shown = anyAddress ? "127.0.0.1" : host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "http://" + shown + ":" + std::to_string(state_->port);
}

void ContentServer::setFault(const std::string& path, Fault fault)
{
    // Stored under the same key form that answer() looks up.
    state_->faults.setFault(RequestPath::keyOf(path), fault);
}

void ContentServer::setServedSize(const std::string& path, std::uint64_t bytes)
{
    state_->faults.setServedSize(RequestPath::keyOf(path), bytes);
}

void ContentServer::clearFaults()
{
    state_->faults.clear();
}

void ContentServer::releaseStalls()
{
    state_->stalls->release();
}

std::string ContentServer::packageList() const
{
    return state_->content.packageList();
}

std::vector<std::string> ContentServer::requestLog() const
{
    return state_->requests.lines();
}

} // namespace contentserver
