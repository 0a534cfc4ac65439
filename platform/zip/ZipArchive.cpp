#include "platform/zip/ZipArchive.h"

#include <sys/stat.h>
#include <unzip.h>

#include <algorithm>
#include <iterator>

namespace zip {

namespace {

constexpr unsigned long kEncryptedFlag = 1;
constexpr unsigned long kStored = 0;
// minizip's guard for counts that overflowed 16 bits: with this count it does not stop by itself.
constexpr ZPOS64_T kUncountedEntries = 0xffff;
constexpr unsigned long kMadeByUnix = 3;
// Names of up to this length are fetched in one call; longer ones take a second.
constexpr std::size_t kUsualNameLength = 512;
// unzReadCurrentFile takes an unsigned length and answers with an int.
constexpr std::size_t kLargestRead = 1u << 30;

unzFile fileOf(void* handle)
{
    return static_cast<unzFile>(handle);
}

bool currentInfo(unzFile file, unz_file_info64& info, std::string& name)
{
    char usual[kUsualNameLength];
    if (unzGetCurrentFileInfo64(file, &info, usual, sizeof usual, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (info.size_filename <= sizeof usual) {
        name.assign(usual, info.size_filename);
        return true;
    }
    name.assign(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(file, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    name.resize(info.size_filename);
    return true;
}

bool isSymbolicLink(const unz_file_info64& info)
{
    const unsigned long mode = (info.external_fa >> 16) & S_IFMT;
    return (info.version >> 8) == kMadeByUnix && mode == S_IFLNK;
}

ZipEntryInfo entryInfoOf(const unz_file_info64& info, std::string name)
{
    ZipEntryInfo entry;
    entry.isDirectory = !name.empty() && name.back() == '/';
    entry.name = std::move(name);
    entry.uncompressedSize = info.uncompressed_size;
    entry.compressedSize = info.compressed_size;
    entry.compressionMethod = static_cast<std::uint16_t>(info.compression_method);
    entry.isEncrypted = (info.flag & kEncryptedFlag) != 0;
    entry.isSymbolicLink = isSymbolicLink(info);
    return entry;
}

// This minizip has no bzip2: it would hand out the compressed bytes of such an entry as its data,
// unchecked.
bool isReadableMethod(unsigned long method)
{
    return method == kStored || method == Z_DEFLATED;
}

// The walk over the directory ended where the archive says it ends. minizip stops on its own after
// the declared count, except after kUncountedEntries: there the walk ends with the failed read past
// the last entry.
bool listedWhole(int lastStatus, ZPOS64_T listed, ZPOS64_T declared)
{
    if (listed != declared)
        return false;
    return lastStatus == UNZ_END_OF_LIST_OF_FILE || declared == kUncountedEntries;
}

// minizip checks the CRC only once the declared length has been read. When the data ends before
// that (a declared length larger than the data), one more read shows it: nothing more comes.
bool endedBeforeDeclaredLength(unzFile file)
{
    if (unzeof(file))
        return false;
    char scratch = 0;
    return unzReadCurrentFile(file, &scratch, 1) <= 0;
}

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path)
{
    unzFile file = unzOpen64(path.c_str());
    if (!file)
        return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive(file));
    if (!archive->readDirectory())
        return nullptr;
    return archive;
}

ZipArchive::ZipArchive(void* handle)
    : handle_(handle)
{
}

ZipArchive::~ZipArchive()
{
    close();
}

std::vector<ZipEntryInfo> ZipArchive::entries() const
{
    return entries_;
}

bool ZipArchive::locate(const std::string& name)
{
    if (!handle_)
        return false;
    closeEntryIfOpen();
    const auto found = firstPositions_.find(name);
    if (found == firstPositions_.end())
        return false;
    unz64_file_pos position {};
    position.pos_in_zip_directory = found->second.directoryOffset;
    position.num_of_file = found->second.fileNumber;
    return unzGoToFilePos64(fileOf(handle_), &position) == UNZ_OK;
}

// Compares whole names: unzLocateFile would compare names cut at 255 bytes, and walk the
// directory again for every name looked up. A damaged directory would otherwise list short, as if
// it had ended there.
bool ZipArchive::readDirectory()
{
    unzFile file = fileOf(handle_);
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK)
        return false;
    unz_file_info64 info {};
    unz64_file_pos position {};
    std::string name;
    int status = unzGoToFirstFile(file);
    for (; status == UNZ_OK; status = unzGoToNextFile(file)) {
        if (!currentInfo(file, info, name) || unzGetFilePos64(file, &position) != UNZ_OK)
            return false;
        firstPositions_.try_emplace(name, EntryPosition {position.pos_in_zip_directory, position.num_of_file});
        entries_.push_back(entryInfoOf(info, std::move(name)));
    }
    return listedWhole(status, entries_.size(), global.number_entry);
}

void ZipArchive::closeEntryIfOpen()
{
    if (entryOpen_)
        closeCurrentEntry();
}

bool ZipArchive::openCurrentEntry()
{
    if (!handle_)
        return false;
    closeEntryIfOpen();
    unzFile file = fileOf(handle_);
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Either way minizip would hand out bytes that are not the data (encrypted without a password,
    // or still compressed) as if they were.
    if ((info.flag & kEncryptedFlag) || !isReadableMethod(info.compression_method))
        return false;
    entryOpen_ = unzOpenCurrentFile(file) == UNZ_OK;
    if (entryOpen_ && !claimDataOfOpenEntry(info.compressed_size)) {
        unzCloseCurrentFile(file);
        entryOpen_ = false;
    }
    return entryOpen_;
}

bool ZipArchive::claimDataOfOpenEntry(std::uint64_t compressedSize)
{
    unzFile file = fileOf(handle_);
    const std::uint64_t start = unzGetCurrentFileZStreamPos64(file);
    const std::uint64_t directoryOffset = unzGetOffset64(file);
    if (compressedSize == 0)
        return true;
    const std::uint64_t end = start + compressedSize;
    if (end < start)
        return false;
    // The same entry opened again is no overlap.
    auto same = openedData_.find(start);
    if (same != openedData_.end() && same->second.directoryOffset == directoryOffset && same->second.end == end)
        return true;
    // Only the nearest range on either side can reach into this one.
    auto after = openedData_.lower_bound(start);
    if (after != openedData_.end() && after->first < end)
        return false;
    if (after != openedData_.begin() && std::prev(after)->second.end > start)
        return false;
    openedData_.emplace(start, DataRange {end, directoryOffset});
    return true;
}

std::optional<std::size_t> ZipArchive::readCurrentEntry(char* buffer, std::size_t maxBytes)
{
    if (!entryOpen_)
        return std::nullopt;
    unzFile file = fileOf(handle_);
    std::size_t total = 0;
    while (total < maxBytes) {
        const std::size_t wanted = std::min(maxBytes - total, kLargestRead);
        const int count = unzReadCurrentFile(file, buffer + total, static_cast<unsigned>(wanted));
        if (count < 0)
            return std::nullopt;
        total += static_cast<std::size_t>(count);
        if (static_cast<std::size_t>(count) < wanted)
            break;
    }
    return total;
}

bool ZipArchive::closeCurrentEntry()
{
    if (!entryOpen_)
        return false;
    entryOpen_ = false;
    unzFile file = fileOf(handle_);
    const bool shortData = endedBeforeDeclaredLength(file);
    const bool crcMatched = unzCloseCurrentFile(file) == UNZ_OK;
    return crcMatched && !shortData;
}

void ZipArchive::close()
{
    if (!handle_)
        return;
    closeEntryIfOpen();
    unzClose(fileOf(handle_));
    handle_ = nullptr;
    entries_.clear();
    firstPositions_.clear();
    openedData_.clear();
}

} // namespace zip
