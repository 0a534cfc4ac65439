// content-server: the reference content server on the command line (see ServerOptions::usage).
// It serves until SIGINT or SIGTERM, then stops cleanly.

#include "ContentServer.h"
#include "PackageList.h"
#include "ServerOptions.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <string>
#include <system_error>

using contentserver::ServerOptions;

namespace {

// Written under another name and renamed, so that a script never reads half a number.
bool writePortFile(const std::string& path, int port)
{
    // Next to the target, so that the rename stays within one folder and replaces an older port
    // file in one step.
    std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << port << '\n';
        // The flush brings out write errors, and a file that could not be opened fails here too.
        // The block closes the file before it is renamed.
        if (!file.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

// The demo content installed with the server (relative to its executable's folder), else the one
// of the build that made it.
std::string defaultContentFolder()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto installed = executable.parent_path() / PINDREL_INSTALLED_DEMO_CONTENT_FOLDER;
        if (std::filesystem::is_directory(installed, error))
            return installed.lexically_normal().string();
    }
    return PINDREL_DEMO_CONTENT_DIR;
}

// Blocked on every thread (the server's inherit it) and taken by the main thread alone.
sigset_t stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

int serve(const ServerOptions& options)
{
    if (!std::filesystem::is_directory(options.contentFolder)) {
        std::fprintf(stderr, "content-server: no content folder at %s\n", options.contentFolder.c_str());
        return 1;
    }
    sigset_t signals = stopSignals();
    // Has to come before the server starts its threads, which inherit the mask. A thread without
    // it could take the signal, and the default action would end the process with no call to stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    contentserver::ContentServer server(options.contentFolder);
    server.setPushLogPath(options.pushLogPath);
    // Set before start, so that the first request already meets them.
    for (const auto& [path, fault] : options.faults)
        server.setFault(path, fault);
    for (const auto& [path, bytes] : options.servedSizes)
        server.setServedSize(path, bytes);
    auto port = server.start(options.host, options.port);
    if (!port) {
        std::fprintf(stderr, "content-server: cannot listen on %s port %d\n", options.host.c_str(), options.port);
        return 1;
    }
    // Writes the port that start returned, since options.port may be 0.
    if (!options.portFile.empty() && !writePortFile(options.portFile, *port)) {
        std::fprintf(stderr, "content-server: cannot write the port to %s\n", options.portFile.c_str());
        return 1;
    }
    std::fprintf(stderr, "content-server: serving %s at %s\n", options.contentFolder.c_str(), server.baseURL().c_str());

    int received = 0;
    // A signal that came during the start is still pending, so this returns at once.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    auto options = ServerOptions::parse(argc, argv, defaultContentFolder(), error);
    if (!options) {
        std::fprintf(stderr, "content-server: %s\n%s", error.c_str(), ServerOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::usage(), stdout);
        return 0;
    }
    if (options->writeList) {
        std::fputs(contentserver::PackageList(options->contentFolder + "/pindrel/resources").built().c_str(), stdout);
        return 0;
    }
    return serve(*options);
}
