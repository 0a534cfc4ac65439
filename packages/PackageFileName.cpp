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

bool PackageFileName::reachesOutside(std::string_view name)
{
    if (!name.empty() && isSeparator(name.front()))
        return true;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSeparator(name[i])) {
            if (name.substr(partStart, i - partStart) == "..")
                return true;
            partStart = i + 1;
        }
    }
    return false;
}

bool PackageFileName::isPackageName(std::string_view name)
{
    if (!isPlain(name))
        return false;
    auto stem = CommonUtils::filenameWithoutExt(std::string(name));
    return stem && !stem->empty();
}
