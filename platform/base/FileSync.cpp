/*
 * Makes a batch of written files durable. It first tries one syncfs per file system; if that
 * fails, it falls back to an fsync of each file, and in both cases it then syncs the folders that
 * hold the names.
 */
#include "platform/base/FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace base {

namespace {

// Keeps the first reason: a later failure does not overwrite a message that is already there.
bool failWith(std::string* error, const std::string& path, int code)
{
    if (error && error->empty())
        *error = path + ": " + std::strerror(code);
    return false;
}

} // namespace

bool FileSync::syncFilesInFolders(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                                  std::string* error)
{
    std::string reason;
    // One sync of the file system writes out every file of the batch at once: far cheaper than
    // waiting for the disk once a file.
    bool contentsSynced = syncFileSystemsOf(folders, &reason);
    if (!contentsSynced) {
        reason.clear(); // what the fallback reports is what counts
        contentsSynced = syncEach(files, O_RDONLY, &reason);
    }
    // Runs after the contents, so a name is not flushed here ahead of its data, and runs even when
    // they failed.
    bool foldersSynced = syncEach(folders, O_RDONLY | O_DIRECTORY, &reason);
    if (!reason.empty() && error)
        *error = reason;
    return contentsSynced && foldersSynced;
}

bool FileSync::syncFileSystemsOf(const std::vector<std::string>& folders, std::string* error)
{
    std::set<dev_t> synced;
    for (const auto& folder : folders) {
        int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return failWith(error, folder, errno);
        struct stat status {};
        // Two folders on one device are both opened, but the second finds st_dev in the set and
        // skips syncfs.
        bool done = ::fstat(descriptor, &status) == 0
            && (synced.count(status.st_dev) || ::syncfs(descriptor) == 0);
        // close may change errno, so the reason is saved first.
        int code = errno;
        ::close(descriptor);
        if (!done)
            return failWith(error, folder, code);
        synced.insert(status.st_dev);
    }
    return true;
}

bool FileSync::syncEach(const std::vector<std::string>& paths, int openFlags, std::string* error)
{
    bool allSynced = true;
    for (const auto& path : paths) {
        int descriptor = ::open(path.c_str(), openFlags | O_CLOEXEC);
        if (descriptor < 0) {
            allSynced = failWith(error, path, errno);
            continue;
        }
        if (::fsync(descriptor) != 0)
            allSynced = failWith(error, path, errno);
        ::close(descriptor);
    }
    return allSynced;
}

} // namespace base
