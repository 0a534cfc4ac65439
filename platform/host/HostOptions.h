#pragma once

#include <optional>
#include <string>

namespace host {

// The command line both hosts take:
//   <program> [--headless] [--device iphone|iphone-retina|ipad] [--data-dir DIR] [--pictures-dir DIR]
//             [--content-server URL] [--script FILE]
//   <program> [--data-dir DIR] --notify TEXT
// FILE may be "-" for standard input; a script needs --headless and --headless needs a script.
// --notify sends TEXT as a notification to the instance running over the same data folder (named
// by --data-dir); it runs nothing, so --headless, --script, --pictures-dir and --content-server are
// refused with it.
struct HostOptions {
    bool headless = false;
    std::string device = "iphone-retina";
    std::optional<std::string> dataDir;     // serves as the Documents folder
    std::optional<std::string> picturesDir; // the Pictures folder (the album lies inside it)
    std::optional<std::string> contentServer;
    std::optional<std::string> script;
    std::optional<std::string> notify;
    // Null when the command line is wrong, with the reason in error.
    static std::optional<HostOptions> parse(int argc, char** argv, std::string* error);
    // program: the name the process was started by.
    static std::string usage(const std::string& program);
};

} // namespace host
