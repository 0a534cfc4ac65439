#pragma once

#include "tools/content-server/ConfinedFolder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace contentserver {

// The package list of a resources folder ("pindrel/resources"), as the application reads it:
// [{"filename", "size", "description", "type"}, ...] in the order of packages.json, listing only
// packages whose archive is there for at least one screen class. Read afresh on every call, so
// files added meanwhile show up; a symbolic link leading out of the folder counts as no file.
class PackageList {
public:
    explicit PackageList(std::string resourcesFolder);

    // What is served: a get_res_lists.php of the folder as it is, else the list built.
    std::string text() const;
    std::string built() const;

    // Display text of an archive's size in decimal units: "850 KB", "1.2 MB".
    static std::string sizeText(std::uint64_t bytes);

private:
    // The size of the archive a listed package is downloaded as: the double-density one first.
    std::optional<std::uint64_t> archiveSize(const std::string& filename) const;
    std::optional<std::string> fileText(const std::string& name) const;

    ConfinedFolder files_;
};

} // namespace contentserver
