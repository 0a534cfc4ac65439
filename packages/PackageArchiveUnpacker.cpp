#include "packages/PackageArchiveUnpacker.h"

#include "packages/PackageFileName.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Path.h"
#include "platform/zip/ZipArchive.h"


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
    for (const auto& entry : archive_.entries()) {
        if (unpackEntry(entry) == EntryOutcome::Corrupted)
            return Outcome::Corrupted;
    }
    return Outcome::Unpacked;
}

PackageArchiveUnpacker::EntryOutcome PackageArchiveUnpacker::unpackEntry(const zip::ZipEntryInfo& entry)
{
    // An archive of ours never names a place outside it: one that does is not trusted at all.
    if (PackageFileName::reachesOutside(entry.name))
        return EntryOutcome::Corrupted;
    if (isLeftOut(entry))
        return EntryOutcome::LeftOut;
    if (entry.uncompressedSize > kMaxEntryBytes)
        return EntryOutcome::Corrupted;
    std::string data;
    if (!readWhole(entry, data))
        return EntryOutcome::Corrupted;
    unpackedNames_.insert(entry.name);
    // A file that cannot be written is left out; the write never makes a folder.
    if (!base::AtomicFile::writeUnflushed(base::Path::join(folder_, entry.name), data))
        return EntryOutcome::LeftOut;
    return EntryOutcome::Written;
}

bool PackageArchiveUnpacker::isLeftOut(const zip::ZipEntryInfo& entry) const
{
    return entry.isDirectory || entry.isSymbolicLink || entry.uncompressedSize == 0
        || !PackageFileName::isPlain(entry.name) || unpackedNames_.count(entry.name) > 0;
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
