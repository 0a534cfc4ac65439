#include "platform/zip/ZipArchive.h"

#include <sys/stat.h>
#include <unzip.h>

#include <algorithm>

namespace zip {

namespace {

constexpr unsigned long kEncryptedFlag = 1;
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
    entry.isEncrypted = (info.flag & kEncryptedFlag) != 0;
    entry.isSymbolicLink = isSymbolicLink(info);
    return entry;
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
    return std::unique_ptr<ZipArchive>(new ZipArchive(file));
}

ZipArchive::ZipArchive(void* handle)
    : handle_(handle)
{
}

ZipArchive::~ZipArchive()
{
    close();
}

std::vector<ZipEntryInfo> ZipArchive::entries()
{
    if (!handle_)
        return {};
    closeEntryIfOpen();
    return readDirectory();
}

bool ZipArchive::locate(const std::string& name)
{
    if (!handle_)
        return false;
    closeEntryIfOpen();
    if (!indexed_)
        readDirectory();
    const auto found = firstPositions_.find(name);
    if (found == firstPositions_.end())
        return false;
    unz64_file_pos position {};
    position.pos_in_zip_directory = found->second.directoryOffset;
    position.num_of_file = found->second.fileNumber;
    return unzGoToFilePos64(fileOf(handle_), &position) == UNZ_OK;
}

// Compares whole names: unzLocateFile would compare names cut at 255 bytes, and walk the
// directory again for every name looked up.
std::vector<ZipEntryInfo> ZipArchive::readDirectory()
{
    std::vector<ZipEntryInfo> result;
    firstPositions_.clear();
    unzFile file = fileOf(handle_);
    unz_file_info64 info {};
    unz64_file_pos position {};
    std::string name;
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        if (!currentInfo(file, info, name) || unzGetFilePos64(file, &position) != UNZ_OK)
            break;
        firstPositions_.try_emplace(name, EntryPosition {position.pos_in_zip_directory, position.num_of_file});
        result.push_back(entryInfoOf(info, std::move(name)));
    }
    indexed_ = true;
    return result;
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
    // Without a password minizip would hand out the encrypted bytes as if they were the data.
    if (info.flag & kEncryptedFlag)
        return false;
    entryOpen_ = unzOpenCurrentFile(file) == UNZ_OK;
    return entryOpen_;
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
    firstPositions_.clear();
    indexed_ = false;
}

} // namespace zip
