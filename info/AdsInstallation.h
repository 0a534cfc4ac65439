#pragma once

#include <string>

// Puts the banners of a downloaded ads archive into the ads folder. The archive is unpacked by
// the rules of a package (top-level files of at least one byte with plain names, each checked
// against its CRC) into a work folder of the temporary folder, and each file is then moved into
// the ads folder in one step, so that a banner shows whole or not at all. A banner already there
// stays: a new file of the same name is thrown away. A damaged archive installs nothing. The
// archive and the work folder are removed afterwards.
class AdsInstallation {
public:
    enum class Outcome { Installed, Missing, Corrupted };

    AdsInstallation() = delete;

    static Outcome install(const std::string& archivePath);
    // ".myDoc/temp/ads".
    static std::string workFolderPath();
};
