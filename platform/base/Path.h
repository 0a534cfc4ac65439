#pragma once

#include <string>

namespace base {

// Path strings joined with "/" the way the application expects (no normalisation, no I/O).
class Path {
public:
    static std::string join(const std::string& folder, const std::string& component);
    static std::string lastComponent(const std::string& path);
    static std::string deletingLastComponent(const std::string& path);
};

} // namespace base
