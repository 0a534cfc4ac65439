/*
 * Builds zip archives for tests and can damage or falsify single entries in finished ones. Added
 * entries are collected in memory and written in order through minizip when writeTo() or bytes()
 * is called. Entries with a password take a separate path: they are compressed, encrypted here and
 * handed to minizip as raw data. The patching functions work on an archive file instead: they load
 * it, find the entry through the central directory, change bytes without moving anything, and
 * write the file back.
 */
#include "tests/support/ZipBuilder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace testsupport {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndOfCentralDirectorySize = 22;
// The archive comment's length is a 16-bit field, which bounds how far the end record can lie from
// the end of the file.
constexpr std::size_t kLongestArchiveComment = 0xffff;
// The high byte names the host system, here Unix, and the low byte is the zip version, 20 for 2.0.
// Readers need the Unix host to take the external attributes as a file mode.
constexpr unsigned long kMadeByUnix = 3u << 8 | 20u;
constexpr unsigned long kDosDirectoryAttribute = 0x10;
// minizip takes the length as an unsigned int, so larger data has to be passed in pieces.
constexpr unsigned kLargestWrite = 1u << 30;

// Bytes 50 4b 03 04 read as 0x04034b50. The cast to unsigned char stops bytes of 0x80 and above
// from being sign-extended over the others. No bounds are checked: the caller makes sure that
// offset + width lies inside the string, and width is at most 4.
std::uint32_t readLittleEndian(const std::string& bytes, std::size_t offset, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < width; ++index)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[offset + index])) << (8 * index);
    return value;
}

void writeLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t width = 4)
{
    for (std::size_t index = 0; index < width; ++index)
        bytes[offset + index] = static_cast<char>((value >> (8 * index)) & 0xff);
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool writeWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(stream);
}

// Searches backwards, since a comment of unknown length may follow the record, and returns the
// last match.
std::optional<std::size_t> endOfCentralDirectory(const std::string& bytes)
{
    if (bytes.size() < kEndOfCentralDirectorySize)
        return std::nullopt;
    const std::size_t last = bytes.size() - kEndOfCentralDirectorySize;
    const std::size_t first = last > kLongestArchiveComment ? last - kLongestArchiveComment : 0;
    // The test compares before it decrements, so both last and first are tried and an unsigned
    // offset can still stop at 0. A 100-byte file is tested from offset 78 down to 0.
    for (std::size_t offset = last + 1; offset-- > first;) {
        if (readLittleEndian(bytes, offset, 4) == kEndOfCentralDirectorySignature)
            return offset;
    }
    return std::nullopt;
}

// Where one entry's headers sit in a written archive.
struct EntryLocation {
    // Offsets count from the start of the archive file.
    std::size_t centralHeader = 0;
    std::size_t localHeader = 0;
    // First byte after the local header's name and extra field; for an encrypted entry the
    // encryption header begins here.
    std::size_t data = 0;
    std::uint32_t compressedSize = 0;
};

// Walks the central directory from its recorded start and returns the first entry whose name
// matches exactly. A bad signature or a range that runs past the file ends the search with
// nullopt, so callers may use the returned offsets without checking them again.
std::optional<EntryLocation> locateEntry(const std::string& bytes, const std::string& name)
{
    const auto end = endOfCentralDirectory(bytes);
    if (!end)
        return std::nullopt;
    const std::uint32_t count = readLittleEndian(bytes, *end + 10, 2);
    std::size_t header = readLittleEndian(bytes, *end + 16, 4);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (header + kCentralHeaderSize > bytes.size()
            || readLittleEndian(bytes, header, 4) != kCentralHeaderSignature)
            return std::nullopt;
        const std::size_t nameLength = readLittleEndian(bytes, header + 28, 2);
        const std::size_t extraLength = readLittleEndian(bytes, header + 30, 2);
        const std::size_t commentLength = readLittleEndian(bytes, header + 32, 2);
        if (header + kCentralHeaderSize + nameLength > bytes.size())
            return std::nullopt;
        if (bytes.compare(header + kCentralHeaderSize, nameLength, name) == 0) {
            EntryLocation location;
            location.centralHeader = header;
            location.compressedSize = readLittleEndian(bytes, header + 20, 4);
            location.localHeader = readLittleEndian(bytes, header + 42, 4);
            if (location.localHeader + kLocalHeaderSize > bytes.size()
                || readLittleEndian(bytes, location.localHeader, 4) != kLocalHeaderSignature)
                return std::nullopt;
            // The lengths come from the local header because its extra field may differ in size
            // from the central one.
            location.data = location.localHeader + kLocalHeaderSize
                + readLittleEndian(bytes, location.localHeader + 26, 2)
                + readLittleEndian(bytes, location.localHeader + 28, 2);
            if (location.data + location.compressedSize > bytes.size())
                return std::nullopt;
            return location;
        }
        // The three variable parts follow the fixed 46 bytes: a 5-character name without extra
        // field or comment puts the next header 51 bytes on.
        header += kCentralHeaderSize + nameLength + extraLength + commentLength;
    }
    return std::nullopt;
}

zip_fileinfo fileInfoFor(const ZipBuilder::Entry& entry)
{
    zip_fileinfo info {};
    // A fixed date keeps the archive independent of the clock. Months count from 0, so this is
    // January.
    info.tmz_date.tm_year = 2011;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_hour = 12;
    // A Unix mode belongs in the upper 16 bits of the external attributes; the low bits hold DOS
    // attributes such as the folder flag.
    if (entry.symbolicLink)
        info.external_fa = static_cast<unsigned long>(S_IFLNK | 0777) << 16;
    else if (!entry.name.empty() && entry.name.back() == '/')
        info.external_fa = kDosDirectoryAttribute;
    return info;
}

// The zip CRC-32 (reflected, polynomial 0xEDB88320). Computed here because the test support links
// minizip but not zlib itself.
const std::array<std::uint32_t, 256>& crcTable()
{
    // Built once, on first use. Each value is the effect of pushing one byte through eight
    // single-bit steps, which lets crcUpdate() handle a whole byte with one lookup.
    static const auto table = [] {
        std::array<std::uint32_t, 256> values {};
        for (std::uint32_t index = 0; index < 256; ++index) {
            std::uint32_t value = index;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            values[index] = value;
        }
        return values;
    }();
    return table;
}

std::uint32_t crcUpdate(std::uint32_t crc, unsigned char byte)
{
    return crcTable()[(crc ^ byte) & 0xff] ^ (crc >> 8);
}

std::uint32_t crcOf(const std::string& data)
{
    // Starts from all ones and inverts at the end, so empty data gives 0. The cipher calls
    // crcUpdate() directly, without either step.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = crcUpdate(crc, static_cast<unsigned char>(byte));
    return crc ^ 0xFFFFFFFFu;
}

// mkstemp creates the file as well as the name, which keeps the name taken after the descriptor is
// closed. The caller has to remove the file.
std::optional<std::string> temporaryPath()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zipbuilder-XXXXXX").string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return std::nullopt;
    ::close(descriptor);
    return pattern;
}

bool writeBytes(zipFile file, const std::string& bytes)
{
    // Empty data skips the loop and counts as written.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kLargestWrite) {
        const std::size_t length = std::min<std::size_t>(kLargestWrite, bytes.size() - offset);
        if (zipWriteInFileInZip(file, bytes.data() + offset, static_cast<unsigned>(length)) != ZIP_OK)
            return false;
    }
    return true;
}

bool writePlainEntry(zipFile file, const ZipBuilder::Entry& entry)
{
    const zip_fileinfo info = fileInfoFor(entry);
    const bool deflated = entry.method == ZipBuilder::Method::Deflated;
    // Negative window bits ask for a bare deflate stream without a zlib header, as zip requires.
    // The Unix host is declared for symbolic links only, whose mode would otherwise not be
    // understood.
    if (zipOpenNewFileInZip4_64(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                deflated ? Z_DEFLATED : 0, deflated ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                entry.symbolicLink ? kMadeByUnix : 0, 0, 0)
        != ZIP_OK)
        return false;
    const bool written = writeBytes(file, entry.data);
    // The close comes first in the condition so that the entry is closed even after a failed
    // write.
    return zipCloseFileInZip(file) == ZIP_OK && written;
}

// The raw deflate stream of data, as minizip's writer makes it (the test support links minizip,
// not zlib): written to a scratch archive and read back undecoded.
std::optional<std::string> deflatedBytes(const std::string& data)
{
    const auto scratch = temporaryPath();
    if (!scratch)
        return std::nullopt;
    ZipBuilder::Entry entry;
    entry.name = "data";
    entry.data = data;
    std::optional<std::string> result;
    zipFile writer = zipOpen64(scratch->c_str(), APPEND_STATUS_CREATE);
    const bool written = writer && writePlainEntry(writer, entry);
    // zipClose() stands before the check of written, so an opened writer is closed in either case.
    if (writer && zipClose(writer, nullptr) == ZIP_OK && written) {
        if (unzFile reader = unzOpen64(scratch->c_str())) {
            int method = 0;
            int level = 0;
            // The final 1 opens the entry raw, so that reading returns the compressed bytes as
            // stored.
            if (unzGoToFirstFile(reader) == UNZ_OK && unzOpenCurrentFile2(reader, &method, &level, 1) == UNZ_OK) {
                std::string bytes;
                char piece[16384];
                int count = 0;
                while ((count = unzReadCurrentFile(reader, piece, sizeof piece)) > 0)
                    bytes.append(piece, static_cast<std::size_t>(count));
                unzCloseCurrentFile(reader);
                // A count of 0 means the end was reached; a negative count is a read error and
                // leaves the result empty.
                if (count == 0)
                    result = std::move(bytes);
            }
            unzClose(reader);
        }
    }
    std::remove(scratch->c_str());
    return result;
}

// Traditional zip encryption, done here because the system's minizip writer gets it wrong on
// 64-bit machines (it walks zlib's 32-bit CRC table as a table of longs), so that nothing can
// decrypt what it writes.
using CipherKeys = std::array<std::uint32_t, 3>;

// The order is fixed: each key is computed from the new value of the one before it.
void updateKeys(CipherKeys& keys, unsigned char byte)
{
    keys[0] = crcUpdate(keys[0], byte);
    keys[1] = (keys[1] + (keys[0] & 0xff)) * 134775813u + 1;
    keys[2] = crcUpdate(keys[2], static_cast<unsigned char>(keys[1] >> 24));
}

unsigned char keyStreamByte(const CipherKeys& keys)
{
    // The product of two values up to 0xffff fits in 32 bits. With keys[2] at 0x34567890, temp is
    // 0x7892 and the result 0xab. Reading the byte leaves the keys unchanged.
    const std::uint32_t temp = (keys[2] & 0xffff) | 2;
    return static_cast<unsigned char>(((temp * (temp ^ 1)) >> 8) & 0xff);
}

// The password sets the keys, then each byte is combined with the key stream. The stream runs on
// from byte to byte, so the 12-byte header and the data have to be passed in a single call.
std::string encrypted(const std::string& password, const std::string& plain)
{
    CipherKeys keys {0x12345678u, 0x23456789u, 0x34567890u};
    for (const char character : password)
        updateKeys(keys, static_cast<unsigned char>(character));
    std::string result(plain.size(), '\0');
    for (std::size_t index = 0; index < plain.size(); ++index) {
        const auto byte = static_cast<unsigned char>(plain[index]);
        result[index] = static_cast<char>(byte ^ keyStreamByte(keys));
        // Updated with the plain byte, not the encrypted one; a reader does the same after
        // decrypting, which keeps both sides in step.
        updateKeys(keys, byte);
    }
    return result;
}

bool writeEncryptedEntry(zipFile file, const ZipBuilder::Entry& entry)
{
    const bool deflated = entry.method == ZipBuilder::Method::Deflated;
    // Compression has to come before encryption, because the format encrypts the compressed
    // stream.
    const auto compressed = deflated ? deflatedBytes(entry.data) : std::optional<std::string>(entry.data);
    if (!compressed)
        return false;
    // Taken over the uncompressed data, as the format records it.
    const std::uint32_t crc = crcOf(entry.data);
    // Ten bytes of padding, then the CRC's high bytes, which readers check the password against.
    std::string header = "\x5a\xa5\x3c\xc3\x0f\xf0\x69\x96\x55\xaa";
    // For a CRC of 0x12345678 this adds 0x34 and then 0x12, making the header 12 bytes long.
    header += static_cast<char>((crc >> 16) & 0xff);
    header += static_cast<char>((crc >> 24) & 0xff);
    const std::string data = encrypted(entry.password, header + *compressed);

    const zip_fileinfo info = fileInfoFor(entry);
    constexpr unsigned long kEncryptedFlag = 1;
    // The 1 after the compression level selects raw mode: minizip stores the bytes untouched while
    // the entry still declares its real method. The flag marks it as encrypted.
    if (zipOpenNewFileInZip4_64(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                deflated ? Z_DEFLATED : 0, 0, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, entry.symbolicLink ? kMadeByUnix : 0, kEncryptedFlag, 0)
        != ZIP_OK)
        return false;
    const bool written = writeBytes(file, data);
    // In raw mode minizip never sees the plain data, so its size and CRC have to be supplied here.
    return zipCloseFileInZipRaw64(file, entry.data.size(), crc) == ZIP_OK && written;
}

bool writeEntry(zipFile file, const ZipBuilder::Entry& entry)
{
    return entry.password.empty() ? writePlainEntry(file, entry) : writeEncryptedEntry(file, entry);
}

} // namespace

ZipBuilder& ZipBuilder::add(std::string name, std::string data, Method method)
{
    Entry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    entry.method = method;
    return addEntry(std::move(entry));
}

ZipBuilder& ZipBuilder::addFolder(std::string name)
{
    // The trailing slash is what makes an entry a folder: "docs" becomes "docs/".
    if (name.empty() || name.back() != '/')
        name += '/';
    Entry entry;
    entry.name = std::move(name);
    entry.method = Method::Stored;
    return addEntry(std::move(entry));
}

ZipBuilder& ZipBuilder::addEntry(Entry entry)
{
    // Nothing is checked here; duplicate names are kept and written in the order they were added.
    entries_.push_back(std::move(entry));
    return *this;
}

bool ZipBuilder::writeTo(const std::string& path) const
{
    zipFile file = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!file)
        return false;
    bool written = true;
    for (const Entry& entry : entries_) {
        if (!writeEntry(file, entry)) {
            written = false;
            break;
        }
    }
    // Closed even after a failed entry, which releases the handle. The incomplete file is then
    // deleted, so a false result leaves no archive at the path.
    const bool closed = zipClose(file, nullptr) == ZIP_OK;
    if (written && closed)
        return true;
    std::remove(path.c_str());
    return false;
}

std::string ZipBuilder::bytes() const
{
    const auto path = temporaryPath();
    // An empty string means failure, as even an archive without entries contains an end record.
    if (!path)
        return {};
    std::string result;
    if (writeTo(*path))
        result = readWholeFile(*path).value_or(std::string());
    std::remove(path->c_str());
    return result;
}

namespace {

// Reads the archive, lets the patch change the bytes of one entry in place, writes it back.
bool patchEntry(const std::string& archivePath, const std::string& entryName,
                const std::function<bool(std::string&, const EntryLocation&)>& patch)
{
    auto bytes = readWholeFile(archivePath);
    if (!bytes)
        return false;
    const auto location = locateEntry(*bytes, entryName);
    // The file is rewritten only if the entry was found and the patch returned true; otherwise it
    // stays as it was.
    return location && patch(*bytes, *location) && writeWholeFile(archivePath, *bytes);
}

} // namespace

bool ZipBuilder::corruptEntryData(const std::string& archivePath, const std::string& entryName)
{
    return patchEntry(archivePath, entryName, [](std::string& bytes, const EntryLocation& location) {
        // An entry without stored bytes has nothing to damage, so the call reports false.
        if (location.compressedSize == 0)
            return false;
        // Flipping all bits always changes the byte. With 10 compressed bytes it is the one at
        // index 5; sizes, CRC and headers keep their values.
        bytes[location.data + location.compressedSize / 2] ^= static_cast<char>(0xff);
        return true;
    });
}

bool ZipBuilder::setDeclaredSize(const std::string& archivePath, const std::string& entryName, std::uint32_t size)
{
    return patchEntry(archivePath, entryName, [size](std::string& bytes, const EntryLocation& location) {
        // The size is stored in both headers, and readers may use either. Only the declared
        // uncompressed size changes; the data and the compressed size do not.
        writeLittleEndian(bytes, location.centralHeader + 24, size);
        writeLittleEndian(bytes, location.localHeader + 22, size);
        return true;
    });
}

bool ZipBuilder::setCompressionMethod(const std::string& archivePath, const std::string& entryName,
                                      std::uint16_t method)
{
    return patchEntry(archivePath, entryName, [method](std::string& bytes, const EntryLocation& location) {
        // Only the two-byte method fields change, so the data remains in its old encoding under
        // the new method number.
        writeLittleEndian(bytes, location.centralHeader + 10, method, 2);
        writeLittleEndian(bytes, location.localHeader + 8, method, 2);
        return true;
    });
}

bool ZipBuilder::corruptCentralHeader(const std::string& archivePath, const std::string& entryName)
{
    return patchEntry(archivePath, entryName, [](std::string& bytes, const EntryLocation& location) {
        // Turns the signature's first byte from 0x50 into 0xaf. The local header stays intact, but
        // locateEntry() now stops here, so neither this entry nor those listed after it can be
        // patched any more.
        bytes[location.centralHeader] ^= static_cast<char>(0xff);
        return true;
    });
}

} // namespace testsupport
