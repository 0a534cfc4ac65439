#pragma once

#include <string>
#include <vector>

namespace base {

// Waits for a batch of files written without flushing (AtomicFile::writeUnflushed, moves into a
// folder) to reach the disk, in one wait for the whole batch rather than one a file.
class FileSync {
public:
    // Makes the files' contents and the folders' entries durable: one sync of the file system
    // each folder is on where the system has one (Linux's syncfs), else an fsync of each file;
    // then an fsync of each folder, so that the names moved into them last too. The files lie in
    // the folders. False, with the first reason, when anything could not be made durable.
    static bool syncFilesInFolders(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                                   std::string* error = nullptr);

private:
    static bool syncFileSystemsOf(const std::vector<std::string>& folders, std::string* error);
    static bool syncEach(const std::vector<std::string>& paths, int openFlags, std::string* error);
};

} // namespace base
