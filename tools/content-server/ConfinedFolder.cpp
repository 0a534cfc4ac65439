#include "ConfinedFolder.h"

#include <algorithm>
#include <filesystem>

namespace contentserver {

namespace {

namespace fs = std::filesystem;

bool liesUnder(const fs::path& path, const fs::path& folder)
{
    auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return inFolder == folder.end() && inPath != path.end();
}

} // namespace

ConfinedFolder::ConfinedFolder(std::string root) : root_(std::move(root)) {}

// The root is resolved on every call: it may be made, or moved, while the server runs.
std::optional<std::string> ConfinedFolder::regularFile(const std::string& relativePath) const
{
    std::error_code error;
    fs::path root = fs::canonical(root_, error);
    if (error)
        return std::nullopt;
    fs::path file = fs::canonical(fs::path(root_) / relativePath, error);
    if (error || !liesUnder(file, root) || !fs::is_regular_file(file, error))
        return std::nullopt;
    return file.string();
}

} // namespace contentserver
