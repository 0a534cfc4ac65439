// Any bytes as the body of the content server's package list.
#include "fuzz/FuzzFolder.h"
#include "packages/PackageFileName.h"
#include "packages/PackageListMerge.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<Package> saved = [] {
        Package installed;
        installed.setFilename("summer.zip");
        installed.setStatus(Package::kInstalled);
        return std::vector<Package>{installed};
    }();
    for (const auto& package : PackageListMerge::freshList(bytesOf(data, size), saved)) {
        // Every listed name later names files: it must never reach out of its folder.
        if (!PackageFileName::isPackageName(package->filename()))
            std::abort();
        if (package->status() != Package::kAvailable && package->status() != Package::kInstalled)
            std::abort();
    }
    return 0;
}
