#pragma once

#include <string>

namespace base {

// Writes a whole file so that readers see either the old contents or the new, never a part.
class AtomicFile {
public:
    static bool write(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    // The same without waiting for the disk, for files that can be made again or are used up at
    // once (thumbnails, the entries of an unpacked package). The side file is hidden, so that a
    // crash leaves nothing a folder listing of pictures would take for one. Safe on any thread.
    static bool writeUnflushed(const std::string& path, const std::string& bytes, std::string* error = nullptr);
};

} // namespace base
