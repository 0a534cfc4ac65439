#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes real zip archives for tests (minizip's writer), odd ones included: names are written
// exactly as given ("../x.png", "/tmp/x.png", "a\\..\\x.png" survive), entries may be stored or
// deflated, encrypted, symbolic links, folders, duplicates. Entries are written in the order added.
//
//     testsupport::ZipBuilder().add("a.jpg", jpeg).addFolder("thumbs").writeTo(path);
class ZipBuilder {
public:
    enum class Method { Stored, Deflated };
    struct Entry {
        std::string name;
        std::string data;
        Method method = Method::Deflated;
        bool symbolicLink = false; // a Unix symbolic link; data is the link's target
        std::string password;      // non-empty: encrypted (traditional zip encryption)
    };

    ZipBuilder& add(std::string name, std::string data, Method method = Method::Deflated);
    // "name/" with no data (the slash is added when missing).
    ZipBuilder& addFolder(std::string name);
    ZipBuilder& addEntry(Entry entry);

    // Writes the archive, replacing the file; false on failure.
    bool writeTo(const std::string& path) const;
    // The archive in memory (written via a temporary file); empty on failure.
    std::string bytes() const;

    // Damage on purpose, applied to a written archive (the first entry of that name):
    // flips a byte in the middle of the entry's compressed data (the entry needs data). A stored
    // entry then fails its CRC check at close; a deflated one fails either there or in the read.
    static bool corruptEntryData(const std::string& archivePath, const std::string& entryName);
    // Changes the uncompressed size declared for the entry, in the central directory and in the
    // local header alike.
    static bool setDeclaredSize(const std::string& archivePath, const std::string& entryName,
                                std::uint32_t size);
    // Declares another compression method for the entry (12 is bzip2, 14 LZMA), in both headers;
    // the data stays as written.
    static bool setCompressionMethod(const std::string& archivePath, const std::string& entryName,
                                     std::uint16_t method);
    // Breaks the signature of the entry's central-directory record, so that a walk over the
    // directory fails there while the archive's end record stays sound.
    static bool corruptCentralHeader(const std::string& archivePath, const std::string& entryName);

private:
    std::vector<Entry> entries_;
};

} // namespace testsupport
