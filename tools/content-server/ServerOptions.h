#pragma once

#include "tools/content-server/ContentServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace contentserver {

// The command line of content-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string contentFolder;
    std::string pushLogPath;
    std::string portFile;
    std::vector<std::pair<std::string, Fault>> faults;
    std::vector<std::pair<std::string, std::uint64_t>> servedSizes;
    bool writeList = false;
    bool help = false;

    // Null with a one-line reason in error when the command line is wrong.
    static std::optional<ServerOptions> parse(int argc, char** argv, std::string defaultContentFolder,
                                              std::string& error);
    static const char* usage();
    static std::optional<Fault> faultNamed(const std::string& mode);
};

} // namespace contentserver
