// Any bytes as a downloaded ads archive, installed into the ads folder.
#include "common/CommonUtils.h"
#include "fuzz/FuzzFolder.h"
#include "info/AdsInstallation.h"
#include "packages/PackageFileName.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/StandardPaths.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool isWithin(const std::vector<std::string>& names, const std::vector<std::string>& allowed)
{
    return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return std::find(allowed.begin(), allowed.end(), name) != allowed.end();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder;
    static const bool prepared = [] {
        base::StandardPaths::setDocumentsDirectory(folder.path());
        base::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)prepared;
    folder.clear();
    const std::string archive = folder.write("ads.zip", bytesOf(data, size));

    AdsInstallation::install(archive);

    // The archive and the work folder are gone whatever the outcome; only plain files are in the
    // ads folder, and nothing was written anywhere else.
    if (!isWithin(folder.names(), {".myDoc"}) || !isWithin(folder.names(".myDoc"), {"ads", "temp"})
        || !folder.names(".myDoc/temp").empty())
        std::abort();
    for (const auto& name : folder.names(".myDoc/ads")) {
        bool isDirectory = false;
        base::FileManager::fileExists(CommonUtils::getADsPath() + "/" + name, &isDirectory);
        if (isDirectory || !PackageFileName::isPlain(name))
            std::abort();
    }
    return 0;
}
