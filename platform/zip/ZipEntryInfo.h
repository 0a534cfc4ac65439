#pragma once

#include <cstdint>
#include <string>

namespace zip {

// One entry of an archive's central directory, as the archive declares it.
struct ZipEntryInfo {
    std::string name;                   // the stored name, bytes as they are (UTF-8 in practice)
    std::uint64_t uncompressedSize = 0; // declared; the data may disagree (the CRC tells)
    std::uint64_t compressedSize = 0;
    std::uint16_t compressionMethod = 0; // 0 stored, 8 deflated: the only ones that open
    bool isEncrypted = false;
    bool isDirectory = false;           // a name ending in "/"
    bool isSymbolicLink = false;        // a Unix symbolic link (its data is the link's target)
};

} // namespace zip
