/*
 * Builds a shell line, runs it through a pipe and collects what it prints, so a run that could not
 * start or was killed reads as status -1.
 */
#include "tests/workbench/ScenarioProcess.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace workbenchtest {

ScenarioOutcome runScenario(const std::string& folder, const std::string& scenario, const std::string& device,
                            const std::string& contentServer, const std::string& environment)
{
    std::string command = "cd '" + folder + "' && " + environment + " '" PINDREL_APP_PATH "' --headless --device "
                          + device + " --data-dir data --pictures-dir Pictures --content-server '" + contentServer
                          + "' --script '" WORKBENCH_SCENARIO_DIR "/" + scenario + "'";
    return runCommand(command);
}

ScenarioOutcome runCommand(const std::string& command)
{
    ScenarioOutcome outcome;
    // The parentheses make the redirection cover the whole line, so a failed cd before && is
    // reported in the output too.
    FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    int status = pclose(pipe);
    // Only a normal exit has a code to give; a shell ended by a signal counts as -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace workbenchtest
