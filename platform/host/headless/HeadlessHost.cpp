/*
 * Reads and parses the script before anything of the application is made, so a bad script ends
 * early with status 1. run() then sets up Qt and the push service around runScript(), whose locals
 * are gone before either is taken down.
 */
#include "platform/host/headless/HeadlessHost.h"

#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessPushService.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/host/headless/ScenarioRunner.h"
#include "platform/host/headless/ScenarioScript.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace host {

std::optional<std::string> HeadlessHost::readScript(const std::string& path)
{
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    // A folder opens as a stream but throws on the first read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return std::nullopt;
    // A missing path passes the folder test and fails here; an empty file gives an empty string,
    // not a failure.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int HeadlessHost::run(const HostOptions& options, const DelegateFactory& makeDelegate)
{
    auto text = readScript(options.script.value_or("-"));
    if (!text) {
        // Reading "-" does not give null, so options.script holds a path here.
        std::fprintf(stderr, "cannot read the script %s\n", options.script->c_str());
        return 1;
    }
    ScenarioFailure failure;
    auto script = ScenarioScript::parse(*text, &failure);
    if (!script) {
        std::fprintf(stderr, "%s\n", failure.message().c_str());
        return 1;
    }

    // The run owns Qt's application object, so that Qt is torn down in order before the process ends.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps using argc and argv, so both are declared before gui and outlive it.
    int argc = 1;
    char name[] = "headless";
    char* argv[] = {name, nullptr};
    QGuiApplication gui(argc, argv);
    services::PushService::install(std::make_shared<HeadlessPushService>());
    int status = runScript(*script, makeDelegate);
    services::PushService::install(nullptr);
    return status;
}

int HeadlessHost::runScript(const ScenarioScript& script, const DelegateFactory& makeDelegate)
{
    HeadlessSession session;
    session.launch(makeDelegate());
    // Holds the session's clock by reference, so the session is declared first and destroyed last.
    EventSynthesizer synthesizer(session.clock());
    // Must come before the first screenshot, where the flag is read.
    synthesizer.showStatusBar();
    ScenarioRunner runner(synthesizer);
    auto failed = runner.run(script);
    if (failed)
        std::fprintf(stderr, "%s\n", failed->message().c_str());
    std::fflush(stdout);
    return failed ? 1 : 0;
}

} // namespace host
