#pragma once

#include <functional>
#include <string>

namespace base {

// Console log lines: plain text, no level, no prefix, one line per call.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void line(const std::string& text);

    // Replaces the console (standard error) as the destination; an empty sink restores it.
    static void setSink(Sink sink);
};

} // namespace base
