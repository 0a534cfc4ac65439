#pragma once

#include "platform/host/ApplicationMain.h"
#include "platform/host/HostOptions.h"

#include <optional>
#include <string>

namespace host {

class ScenarioScript;

// Runs the application without a display: reads the whole script, makes the application on a
// virtual clock, plays the script and terminates. 0 when every line ran and held, else 1 with the
// failing line on standard error.
class HeadlessHost {
public:
    static int run(const HostOptions& options, const DelegateFactory& makeDelegate);

private:
    // "-" is standard input.
    static std::optional<std::string> readScript(const std::string& path);
    static int runScript(const ScenarioScript& script, const DelegateFactory& makeDelegate);
};

} // namespace host
