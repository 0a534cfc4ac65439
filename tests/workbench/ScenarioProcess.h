#pragma once

#include <string>

namespace workbenchtest {

// What a run of the pindrel process left: its exit status and everything it printed.
struct ScenarioOutcome {
    int status = -1;
    std::string output;
};

// Runs a shell command line, its standard error joined to its output.
ScenarioOutcome runCommand(const std::string& command);

// Runs pindrel headless in the folder, its data and Pictures folders inside it, on one scenario
// file beside these tests. environment: assignments put before the command.
ScenarioOutcome runScenario(const std::string& folder, const std::string& scenario, const std::string& device,
                            const std::string& contentServer, const std::string& environment = "");

} // namespace workbenchtest
