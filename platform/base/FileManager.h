#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace base {

// File operations with the semantics the application relies on. Errors are returned (false plus an
// optional message), never thrown.
class FileManager {
public:
    static bool fileExists(const std::string& path, bool* isDirectory = nullptr);

    // Creates the folder; with intermediates, missing parents too and an existing folder is fine.
    static bool createDirectory(const std::string& path, bool withIntermediates, std::string* error = nullptr);

    // Copies a file or a whole folder tree. Fails when anything exists at the destination.
    static bool copyItem(const std::string& from, const std::string& to, std::string* error = nullptr);

    // Moves a file or folder. Never replaces: fails when anything exists at the destination.
    static bool moveItem(const std::string& from, const std::string& to, std::string* error = nullptr);

    // Moves a file over an existing file in one step: readers see the old file or the new one.
    static bool replaceItem(const std::string& from, const std::string& to, std::string* error = nullptr);

    // Removes a file or a whole folder tree. A symbolic link is removed, never followed.
    static bool removeItem(const std::string& path, std::string* error = nullptr);

    // The names in a folder (no "." or ".."), hidden ones included, sorted by their UTF-8 bytes.
    // A fixed order keeps the display order of seeded content the same on every file system.
    static std::vector<std::string> contentsOfDirectory(const std::string& path, std::string* error = nullptr);

    // The size attribute of a regular file, in bytes.
    static std::optional<std::uint64_t> fileSize(const std::string& path);

    static std::optional<std::string> contentsAtPath(const std::string& path);
    // At most maxBytes from the start of a regular file (all of it when shorter). Null when it
    // cannot be read or the memory for it cannot be had: a huge file never throws or stalls.
    static std::optional<std::string> contentsAtPath(const std::string& path, std::size_t maxBytes);
};

} // namespace base
