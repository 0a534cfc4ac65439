#pragma once

#include <cstddef>
#include <string_view>

// The rules for names that a download turns into files: a package's file name names its archive
// and its unpack folder in the temporary folder, and an archive entry's name names a file in the
// unpack folder. Either must stay one name inside its folder.
class PackageFileName {
public:
    // The longest name most file systems take.
    static constexpr std::size_t kMaxBytes = 255;
    // The HTTP client writes a package into a side file named after it with this added.
    static constexpr std::string_view kDownloadSideSuffix = ".download";
    static constexpr std::size_t kMaxPackageNameBytes = kMaxBytes - kDownloadSideSuffix.size();

    PackageFileName() = delete;

    // One name within a folder: not empty, at most kMaxBytes, neither "." nor "..", and without
    // "/", "\" or a zero byte. Any other name would reach into or out of another folder.
    static bool isPlain(std::string_view name);
    // A listed package's file name: plain, short enough for the client's side file (at most
    // kMaxPackageNameBytes), with a non-empty part before its first "." that names an unpack
    // folder of its own (a name without one would name the archive itself or the whole temporary
    // folder).
    static bool isPackageName(std::string_view name);
};
