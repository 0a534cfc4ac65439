// Any bytes as a downloaded package archive, unpacked as an installation does.
#include "fuzz/FuzzFolder.h"
#include "packages/PackageArchiveUnpacker.h"
#include "packages/PackageFileName.h"
#include "platform/base/FileManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder;
    folder.clear();
    const std::string archive = folder.write("package.zip", bytesOf(data, size));
    const std::string unpacked = folder.path() + "/package";
    base::FileManager::createDirectory(unpacked, false);

    PackageArchiveUnpacker::unpack(archive, unpacked);

    // Nothing may be written beside the unpack folder, nor anything but plain files in it.
    if (folder.names().size() != 2)
        std::abort();
    for (const auto& name : folder.names("package")) {
        bool isDirectory = false;
        base::FileManager::fileExists(unpacked + "/" + name, &isDirectory);
        if (isDirectory || !PackageFileName::isPlain(name))
            std::abort();
    }
    return 0;
}
