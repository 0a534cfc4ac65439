#pragma once

#include <optional>
#include <string>

namespace contentserver {

// A folder whose files are reached only where they really lie: a symbolic link, of the file or of
// a folder on the way, that leads out of the folder reaches nothing.
class ConfinedFolder {
public:
    explicit ConfinedFolder(std::string root);

    // The canonical path of the regular file at relativePath, or null when there is none inside
    // the folder once every link is followed.
    std::optional<std::string> regularFile(const std::string& relativePath) const;

private:
    std::string root_;
};

} // namespace contentserver
