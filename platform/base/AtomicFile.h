#pragma once

#include <string>

namespace base {

// Writes a whole file so that readers see either the old contents or the new, never a part.
class AtomicFile {
public:
    static bool write(const std::string& path, const std::string& bytes, std::string* error = nullptr);
};

} // namespace base
