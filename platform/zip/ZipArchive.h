#pragma once

#include "platform/zip/ZipEntryInfo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zip {

// Reads a zip archive (stored and deflated entries). Names come through exactly as stored, "../"
// and leading "/" included: whoever writes files from them must check them. A damaged entry shows
// itself at closeCurrentEntry(), where the CRC of what was read is checked.
class ZipArchive {
public:
    // Null when the file is missing, is not a zip archive, or its central directory is damaged
    // (a listing that breaks off or disagrees with the count the archive declares).
    static std::unique_ptr<ZipArchive> open(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Every entry in the order of the central directory (as listed at open).
    std::vector<ZipEntryInfo> entries() const;
    // Makes the first entry of exactly this name (case-sensitive) the current one.
    bool locate(const std::string& name);
    // Opens the current entry for reading; false for an encrypted or unreadable one, for one
    // compressed by any method but stored or deflated, and for one whose data overlaps the data of
    // another entry opened before (no archive shares bytes between entries but a zip bomb, which
    // unpacks the same small run of data once for each of many entries).
    bool openCurrentEntry();
    // Reads up to maxBytes of the open entry into buffer; the count read, or null on a read error.
    std::optional<std::size_t> readCurrentEntry(char* buffer, std::size_t maxBytes);
    // Closes the open entry; false when the data read did not match its CRC (when the whole entry
    // was read), when the data ended before its declared length, or when no entry was open.
    bool closeCurrentEntry();
    void close();

private:
    // Where an entry's central-directory record sits, as minizip finds it again.
    struct EntryPosition {
        std::uint64_t directoryOffset = 0;
        std::uint64_t fileNumber = 0;
    };

    // The compressed data of an entry opened before, from its first byte to one past its last.
    struct DataRange {
        std::uint64_t end = 0;
        std::uint64_t directoryOffset = 0;
    };

    explicit ZipArchive(void* handle);
    bool readDirectory();
    void closeEntryIfOpen();
    // Remembers the open entry's data; false when it overlaps another entry's.
    bool claimDataOfOpenEntry(std::uint64_t compressedSize);

    void* handle_; // unzFile
    bool entryOpen_ = false;
    std::vector<ZipEntryInfo> entries_;
    // The first entry of each name, filled by the one pass over the directory at open: locating
    // every entry of a large archive one by one would otherwise walk the directory once per entry.
    std::unordered_map<std::string, EntryPosition> firstPositions_;
    // By the offset of their first byte in the file.
    std::map<std::uint64_t, DataRange> openedData_;
};

} // namespace zip
