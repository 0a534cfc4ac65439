#pragma once

#include <optional>
#include <string>

namespace host {

// The command line both hosts take:
//   <program> [--headless] [--device iphone|iphone-retina|ipad] [--data-dir DIR] [--pictures-dir DIR]
//             [--content-server URL] [--script FILE]
// FILE may be "-" for standard input; a script needs --headless and --headless needs a script.
struct HostOptions {
    bool headless = false;
    std::string device = "iphone-retina";
    std::optional<std::string> dataDir;     // serves as the Documents folder
    std::optional<std::string> picturesDir; // the Pictures folder (the album lies inside it)
    std::optional<std::string> contentServer;
    std::optional<std::string> script;
    // Null when the command line is wrong, with the reason in error.
    static std::optional<HostOptions> parse(int argc, char** argv, std::string* error);
    // program: the name the process was started by.
    static std::string usage(const std::string& program);
};

} // namespace host
