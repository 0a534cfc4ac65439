#include "packages/PackageArchiveUnpacker.h"

#include "packages/PackageFileName.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Path.h"
#include "platform/zip/ZipArchive.h"

#include <set>

PackageArchiveUnpacker::Outcome PackageArchiveUnpacker::unpack(const std::string& archivePath, const std::string& folder)
{
    auto archive = zip::ZipArchive::open(archivePath);
    if (!archive)
        return Outcome::Corrupted;
    return PackageArchiveUnpacker(*archive, folder).unpackAll();
}

PackageArchiveUnpacker::PackageArchiveUnpacker(zip::ZipArchive& archive, std::string folder)
    : archive_(archive), folder_(std::move(folder))
{
}

PackageArchiveUnpacker::Outcome PackageArchiveUnpacker::unpackAll()
{
    auto entries = entriesToUnpack();
    if (!entries)
        return Outcome::Corrupted;
    for (const auto& entry : *entries) {
        if (!unpackEntry(entry))
            return Outcome::Corrupted;
    }
    return Outcome::Unpacked;
}

std::optional<std::vector<zip::ZipEntryInfo>> PackageArchiveUnpacker::entriesToUnpack()
{
    std::vector<zip::ZipEntryInfo> chosen;
    std::set<std::string> seenNames;
    std::uint64_t totalBytes = 0;
    for (auto& entry : archive_.entries()) {
        // Locating by name finds the first entry of a name, so a later one could only be read as
        // the first, whatever became of that one.
        bool repeated = !seenNames.insert(entry.name).second;
        if (repeated || isLeftOut(entry))
            continue;
        if (entry.uncompressedSize > kMaxEntryBytes)
            return std::nullopt;
        // Each entry is at most kMaxEntryBytes, so the sum stops long before it could overflow.
        totalBytes += entry.uncompressedSize;
        if (totalBytes > kMaxTotalBytes)
            return std::nullopt;
        chosen.push_back(std::move(entry));
    }
    return chosen;
}

bool PackageArchiveUnpacker::isLeftOut(const zip::ZipEntryInfo& entry)
{
    // A name that is not plain lies in a folder or outside this one: never written.
    return entry.isDirectory || entry.isSymbolicLink || entry.uncompressedSize == 0
        || !PackageFileName::isPlain(entry.name);
}

bool PackageArchiveUnpacker::unpackEntry(const zip::ZipEntryInfo& entry)
{
    std::string data;
    if (!readWhole(entry, data))
        return false;
    return base::AtomicFile::writeUnflushed(base::Path::join(folder_, entry.name), data);
}

bool PackageArchiveUnpacker::readWhole(const zip::ZipEntryInfo& entry, std::string& data)
{
    if (!archive_.locate(entry.name) || !archive_.openCurrentEntry())
        return false;
    std::size_t declared = static_cast<std::size_t>(entry.uncompressedSize);
    data.assign(declared, '\0');
    std::size_t filled = 0;
    while (filled < declared) {
        auto count = archive_.readCurrentEntry(data.data() + filled, declared - filled);
        if (!count || *count == 0)
            break;
        filled += *count;
    }
    // A close that fails the check, or data shorter than declared, is damage.
    return archive_.closeCurrentEntry() && filled == declared;
}
