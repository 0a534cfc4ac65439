#pragma once

#include "tools/content-server/ContentFolder.h"
#include "tools/content-server/ContentServer.h"

#include <httplib.h>

#include <memory>

namespace contentserver {

class StallGate;

// Puts an answer into httplib's response: the body goes out through a content provider, so the
// Content-Length is always announced (HEAD included) and a fault can cut the body where it says.
class ResponseDelivery {
public:
    static void send(httplib::Response& response, const Resource& resource, Fault fault,
                     const std::shared_ptr<StallGate>& stalls);
    static void sendErrorPage(httplib::Response& response);
    static void sendNotFound(httplib::Response& response);
    static void sendText(httplib::Response& response, int status, const std::string& text);

private:
    static void sendWhole(httplib::Response& response, const Resource& resource);
    static void sendHalfThenClose(httplib::Response& response, const Resource& resource);
    static void sendHalfThenStall(httplib::Response& response, const Resource& resource,
                                  const std::shared_ptr<StallGate>& stalls);
    static void sendTwiceTheLength(httplib::Response& response, const Resource& resource);
    // Writes the body's bytes from offset up to end (at most one chunk); false when it fails.
    static bool writeChunk(const ResponseBody& body, std::size_t offset, std::uint64_t end, httplib::DataSink& sink);
};

} // namespace contentserver
