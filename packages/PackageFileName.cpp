/*
 * Decides by byte checks alone whether a name may become a file; the package rule runs the general
 * rule first.
 */
#include "packages/PackageFileName.h"

#include "common/CommonUtils.h"

#include <string>

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

bool PackageFileName::isPlain(std::string_view name)
{
    if (name.empty() || name.size() > kMaxBytes || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (isSeparator(c) || c == '\0')
            return false;
    }
    return true;
}

bool PackageFileName::isPackageName(std::string_view name)
{
    // The side suffix takes 9 bytes, so 246 bytes is the longest name that passes.
    if (!isPlain(name) || name.size() > kMaxPackageNameBytes)
        return false;
    auto stem = CommonUtils::filenameWithoutExt(std::string(name));
    return stem && !stem->empty();
}
