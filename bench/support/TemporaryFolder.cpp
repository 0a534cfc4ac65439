/*
 * Creates a uniquely named folder and deletes it on destruction; an empty path_ marks failure and
 * skips the deletion.
 */
#include "bench/support/TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>

namespace benchsupport {

TemporaryFolder::TemporaryFolder(const std::string& stem)
{
    // mkdtemp overwrites the X's in place, so the buffer must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    if (path_.empty())
        return;
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

} // namespace benchsupport
