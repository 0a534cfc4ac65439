/*
 * Takes a downloaded archive through a work folder into the ads folder and reports how that went.
 * Files reach the ads folder only after the whole archive has been unpacked without being found
 * corrupted.
 */
#include "info/AdsInstallation.h"

#include "common/CommonUtils.h"
#include "packages/PackageArchiveUnpacker.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

namespace {

// Clears both the unpacked files and the archive, so that the next download starts without
// leftovers from this one.
void removeDownloadedFiles(const std::string& archivePath)
{
    FileManager::removeItem(AdsInstallation::workFolderPath());
    FileManager::removeItem(archivePath);
}

} // namespace

std::string AdsInstallation::workFolderPath()
{
    return Path::join(CommonUtils::getTmpPath(), "ads");
}

AdsInstallation::Outcome AdsInstallation::install(const std::string& archivePath)
{
    std::string work = workFolderPath();
    // The folder has to exist before unpack is given it as its target.
    FileManager::createDirectory(work, true);
    if (!FileManager::fileExists(archivePath)) {
        base::Log::line("file doesn't exist!");
        return Outcome::Missing;
    }
    if (PackageArchiveUnpacker::unpack(archivePath, work) == PackageArchiveUnpacker::Outcome::Corrupted) {
        base::Log::line("File is corrupted!");
        removeDownloadedFiles(archivePath);
        return Outcome::Corrupted;
    }
    std::string ads = CommonUtils::getADsPath();
    for (const auto& name : FileManager::contentsOfDirectory(work)) {
        // A move never replaces: the banner already there stays.
        FileManager::moveItem(Path::join(work, name), Path::join(ads, name));
    }
    // Also throws away the files whose move was refused because their name was taken; they are
    // still in the work folder.
    removeDownloadedFiles(archivePath);
    return Outcome::Installed;
}
