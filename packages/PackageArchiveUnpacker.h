#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace zip {
class ZipArchive;
struct ZipEntryInfo;
} // namespace zip

// Unpacks a downloaded package archive into its unpack folder: every picture at the archive's top
// level becomes a file of the same name there. Folders, entries inside folders, symbolic links,
// empty entries and later entries of a name already unpacked are left out. The archive is read
// whole before anything is installed from it, so that a damaged one is known before any of it is
// used: an archive that does not open, an entry that cannot be read or fails its check, one that
// declares more than kMaxEntryBytes, and one whose name reaches outside the folder make it Corrupted.
class PackageArchiveUnpacker {
public:
    enum class Outcome { Unpacked, Corrupted };

    // The largest picture a package may hold; each entry is read whole into memory.
    static constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;

    // The folder must exist; nothing outside it is written and no folder is made.
    static Outcome unpack(const std::string& archivePath, const std::string& folder);

private:
    enum class EntryOutcome { Written, LeftOut, Corrupted };

    PackageArchiveUnpacker(zip::ZipArchive& archive, std::string folder);
    Outcome unpackAll();
    EntryOutcome unpackEntry(const zip::ZipEntryInfo& entry);
    bool isLeftOut(const zip::ZipEntryInfo& entry) const;
    // The entry's data, exactly as long as declared and matching its check; nothing otherwise.
    bool readWhole(const zip::ZipEntryInfo& entry, std::string& data);

    zip::ZipArchive& archive_;
    std::string folder_;
    std::set<std::string> unpackedNames_;
};
