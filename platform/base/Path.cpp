/*
 * Joins and splits paths purely as text. Trailing slashes are dropped before a split, so "/a/b//"
 * and "/a/b" give the same parts.
 */
#include "platform/base/Path.h"

namespace base {

namespace {
std::string withoutTrailingSlashes(const std::string& path)
{
    auto end = path.find_last_not_of('/');
    // Nothing but slashes is the root; an empty path stays empty.
    if (end == std::string::npos)
        return path.empty() ? path : "/";
    return path.substr(0, end + 1);
}
} // namespace

std::string Path::join(const std::string& folder, const std::string& component)
{
    if (folder.empty())
        return component;
    std::string left = withoutTrailingSlashes(folder);
    // A leading slash does not make the component absolute: "/a/" and "/b" give "/a/b".
    auto start = component.find_first_not_of('/');
    std::string right = start == std::string::npos ? std::string() : component.substr(start);
    if (right.empty())
        return left;
    return left == "/" ? "/" + right : left + "/" + right;
}

std::string Path::lastComponent(const std::string& path)
{
    std::string trimmed = withoutTrailingSlashes(path);
    if (trimmed == "/")
        return trimmed;
    auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string Path::deletingLastComponent(const std::string& path)
{
    std::string trimmed = withoutTrailingSlashes(path);
    auto slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // The parent of "/a" is the root, not an empty string.
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

} // namespace base
