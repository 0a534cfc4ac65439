/*
 * Moves a file into a folder and keeps both paths, so that the move can be reversed later.
 */
#include "catalogue/MovedFile.h"

#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

std::optional<MovedFile> MovedFile::moveInto(const std::string& path, const std::string& folder)
{
    std::string name = Path::lastComponent(path);
    std::string destination = Path::join(folder, name);
    if (!FileManager::moveItem(path, destination))
        return std::nullopt;
    // Built only after the move succeeded, so a caller never gets a record of a file that stayed
    // behind.
    return MovedFile(path, std::move(name), std::move(destination));
}

MovedFile::MovedFile(std::string from, std::string name, std::string destination)
    : from_(std::move(from)), name_(std::move(name)), destination_(std::move(destination))
{
}

void MovedFile::moveBack() const
{
    if (!FileManager::moveItem(destination_, from_))
        FileManager::removeItem(destination_);
}
