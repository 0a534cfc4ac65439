#pragma once

#include <string>

namespace host {

// Why a scenario line could not be read or did not hold, reported with the line as written.
struct ScenarioFailure {
    int line = 0;
    std::string source;
    std::string reason;

    // "line 7: expect-tag -19 hidden: it is visible"
    std::string message() const { return "line " + std::to_string(line) + ": " + source + ": " + reason; }
};

} // namespace host
