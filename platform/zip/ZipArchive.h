#pragma once

#include "platform/zip/ZipEntryInfo.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zip {

// Reads a zip archive (stored and deflated entries). Names come through exactly as stored, "../"
// and leading "/" included: whoever writes files from them must check them. A damaged entry shows
// itself at closeCurrentEntry(), where the CRC of what was read is checked.
class ZipArchive {
public:
    // Null when the file is missing or is not a zip archive.
    static std::unique_ptr<ZipArchive> open(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Every entry in the order of the central directory.
    std::vector<ZipEntryInfo> entries();
    // Makes the first entry of exactly this name (case-sensitive) the current one.
    bool locate(const std::string& name);
    // Opens the current entry for reading; false for an encrypted or unreadable one.
    bool openCurrentEntry();
    // Reads up to maxBytes of the open entry into buffer; the count read, or null on a read error.
    std::optional<std::size_t> readCurrentEntry(char* buffer, std::size_t maxBytes);
    // Closes the open entry; false when the data read did not match its CRC (when the whole entry
    // was read) or no entry was open.
    bool closeCurrentEntry();
    void close();

private:
    explicit ZipArchive(void* handle);
    void* handle_; // unzFile
    bool entryOpen_ = false;
};

} // namespace zip
