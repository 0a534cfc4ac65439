/*
 * Fills in httplib responses, either with short fixed texts or with a resource whose body is sent
 * in pieces. send picks one way of sending for each fault. Each way announces a length and
 * registers a provider, which httplib calls with the next offset until that length has gone out or
 * the provider returns false, which ends the connection. The faults differ only in the length
 * announced and in what the provider does at a given offset.
 */
#include "ResponseDelivery.h"

#include "StallGate.h"

#include <algorithm>

namespace contentserver {

namespace {

// The most one provider call reads into memory, whatever the size of the body.
constexpr std::size_t kChunkBytes = 64 * 1024;

constexpr const char* kErrorPage = "<!DOCTYPE html>\n<html><head><title>500 Internal Server Error</title></head>\n"
                                   "<body><h1>Internal Server Error</h1><p>The server could not answer this request."
                                   "</p></body></html>\n";

} // namespace

void ResponseDelivery::send(httplib::Response& response, const Resource& resource, Fault fault,
                            const std::shared_ptr<StallGate>& stalls)
{
    // An empty body has nothing to cut short.
    if (resource.body.size() == 0 && fault != Fault::ErrorPage500) {
        response.set_content("", resource.contentType);
        return;
    }
    switch (fault) {
    case Fault::None:
        return sendWhole(response, resource);
    case Fault::DropMidBody:
        return sendHalfThenClose(response, resource);
    case Fault::Stall:
        return sendHalfThenStall(response, resource, stalls);
    case Fault::WrongLength:
        return sendTwiceTheLength(response, resource);
    case Fault::ErrorPage500:
        // Needs nothing from the resource, so it leaves the switch for the error page below, and
        // an empty body gets that page too.
        break;
    }
    sendErrorPage(response);
}

void ResponseDelivery::sendErrorPage(httplib::Response& response)
{
    response.status = 500;
    response.set_content(kErrorPage, "text/html; charset=utf-8");
}

void ResponseDelivery::sendNotFound(httplib::Response& response)
{
    sendText(response, 404, "Not Found\n");
}

void ResponseDelivery::sendText(httplib::Response& response, int status, const std::string& text)
{
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
}

void ResponseDelivery::sendWhole(httplib::Response& response, const Resource& resource)
{
    // The provider runs after this function has returned, so it holds its own copy of the body;
    // the copy shares the open source.
    ResponseBody body = resource.body;
    response.set_content_provider(body.size(), resource.contentType,
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return writeChunk(body, offset, offset + length, sink);
                                  });
}

void ResponseDelivery::sendHalfThenClose(httplib::Response& response, const Resource& resource)
{
    ResponseBody body = resource.body;
    // A body of 100001 bytes has half = 50000: the first call sends 50000 bytes, the next starts
    // at 50000 and returns false. A body of one byte has half = 0, so none of it is sent.
    std::uint64_t half = body.size() / 2;
    response.set_content_provider(body.size(), resource.contentType,
                                  [body, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return offset < half && writeChunk(body, offset, half, sink);
                                  });
}

void ResponseDelivery::sendHalfThenStall(httplib::Response& response, const Resource& resource,
                                         const std::shared_ptr<StallGate>& stalls)
{
    ResponseBody body = resource.body;
    std::uint64_t half = body.size() / 2;
    // Taken before any byte goes out, so a release that comes during the first half already counts
    // for this answer.
    std::uint64_t ticket = stalls->ticket();
    response.set_content_provider(
        body.size(), resource.contentType,
        [body, half, ticket, stalls](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // Ends at half rather than at offset + length, so no chunk runs past the point where
            // the answer must stall.
            if (offset < half)
                return writeChunk(body, offset, half, sink);
            // Once released, waiting again returns at once; a stop closes the connection.
            return stalls->waitForRelease(ticket) && writeChunk(body, offset, offset + length, sink);
        });
}

void ResponseDelivery::sendTwiceTheLength(httplib::Response& response, const Resource& resource)
{
    ResponseBody body = resource.body;
    // A body of 100 bytes is announced as 200; once the 100 are sent, the call at offset 100
    // returns false.
    response.set_content_provider(body.size() * 2, resource.contentType,
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return offset < body.size() && writeChunk(body, offset, body.size(), sink);
                                  });
}

bool ResponseDelivery::writeChunk(const ResponseBody& body, std::size_t offset, std::uint64_t end,
                                  httplib::DataSink& sink)
{
    // Callers keep offset below end, as the unsigned difference would wrap round otherwise.
    std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, end - offset));
    std::string chunk;
    chunk.reserve(length);
    return body.read(offset, length, chunk) && sink.write(chunk.data(), chunk.size());
}

} // namespace contentserver
