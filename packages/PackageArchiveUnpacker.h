#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zip {
class ZipArchive;
struct ZipEntryInfo;
} // namespace zip

// Unpacks a downloaded package archive into its unpack folder: every picture at the archive's top
// level becomes a file of the same name there. Folders, entries inside folders or named outside
// the folder, symbolic links, empty entries and every later entry of a name already met are left
// out. An archive that does not open, one whose entries declare more than kMaxEntryBytes each or
// kMaxTotalBytes together (known before anything is written), an entry that cannot be read or
// fails its check, and a file that cannot be written (a full disk, a missing folder) make it
// Corrupted: a package must never count as installed with only part of its pictures.
class PackageArchiveUnpacker {
public:
    enum class Outcome { Unpacked, Corrupted };

    // The largest picture a package may hold; each entry is read whole into memory.
    static constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;
    // The most a whole package may take on disk once unpacked.
    static constexpr std::uint64_t kMaxTotalBytes = 1ull << 30;

    // The folder must exist; nothing outside it is written and no folder is made.
    static Outcome unpack(const std::string& archivePath, const std::string& folder);

private:
    PackageArchiveUnpacker(zip::ZipArchive& archive, std::string folder);
    Outcome unpackAll();
    // The entries to write, in archive order; nothing when their declared sizes are too large.
    std::optional<std::vector<zip::ZipEntryInfo>> entriesToUnpack();
    static bool isLeftOut(const zip::ZipEntryInfo& entry);
    bool unpackEntry(const zip::ZipEntryInfo& entry);
    // The entry's data, exactly as long as declared and matching its check; nothing otherwise.
    bool readWhole(const zip::ZipEntryInfo& entry, std::string& data);

    zip::ZipArchive& archive_;
    std::string folder_;
};
