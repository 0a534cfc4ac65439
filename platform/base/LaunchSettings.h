#pragma once

#include <optional>
#include <string>

namespace base {

// What the host was told at launch that the application may ask for (a content server other than
// the built-in one). Set by the host before the application starts; read from any thread.
class LaunchSettings {
public:
    // The base URL of the content server, when the command line named one.
    static std::optional<std::string> contentServerURL();
    static void setContentServerURL(std::optional<std::string> url);
};

} // namespace base
