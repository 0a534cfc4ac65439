/*
 * Turns a parsed request path into the body and Content-Type that answer it. The list path gets
 * its text from the package list; any other path must first fit one of the served folder shapes,
 * and only then is the file looked up, read and typed by its extension. A failure at any of these
 * steps gives null, which the server answers as not found unless a served size is set for the
 * path.
 */
#include "ContentFolder.h"

#include "RequestPath.h"

#include <algorithm>
#include <cctype>

namespace contentserver {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

std::string lowercaseExtension(const std::string& name)
{
    // The last dot counts: "a.tar.GZ" gives "gz", while "name." and a name without a dot both give
    // "".
    auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

ContentFolder::ContentFolder(std::string root) : files_(root), packages_(root + "/pindrel/resources") {}

std::optional<Resource> ContentFolder::resolve(const RequestPath& path) const
{
    // Must come before the folder check, which takes packages at depth 4 only and would refuse
    // this three-segment path. No file has to exist here, since the list can be built.
    if (path.segments().size() == 3 && path.startsWith({"pindrel", "resources", "get_res_lists.php"}))
        return Resource{ResponseBody::ofText(packages_.text()), kJson};
    if (!isServedFolder(path))
        return std::nullopt;
    return fileResource(path, path.startsWith({"pindrel", "resources"}));
}

std::optional<Resource> ContentFolder::fileResource(const RequestPath& path, bool phpIsList) const
{
    auto file = files_.regularFile(path.key());
    if (!file)
        return std::nullopt;
    auto body = ResponseBody::ofFile(*file);
    if (!body)
        return std::nullopt;
    return Resource{std::move(*body), contentTypeOf(path.segments().back(), phpIsList)};
}

// The packages sit directly in their screen class folder and the banners in "ads"; the help pages
// may link pictures in folders of their own.
bool ContentFolder::isServedFolder(const RequestPath& path)
{
    // The depth counts the file name: pindrel/resources/iphone/a.zip has 4 and passes,
    // pindrel/resources/packages.json has 3 and is refused.
    std::size_t depth = path.segments().size();
    if (depth == 4 && (path.startsWith({"pindrel", "resources", "iphone"}) ||
                       path.startsWith({"pindrel", "resources", "iphone_retina"})))
        return true;
    if (depth == 2 && path.startsWith({"ads"}))
        return true;
    return depth >= 3 && path.startsWith({"pindrel", "help"});
}

std::string ContentFolder::contentTypeOf(const std::string& name, bool phpIsList)
{
    std::string extension = lowercaseExtension(name);
    if (extension == "php")
        return phpIsList ? kJson : kHtml;
    const struct {
        const char* extension;
        const char* type;
    } types[] = {
        {"zip", "application/zip"},        {"html", kHtml},
        {"htm", kHtml},                    {"css", "text/css; charset=utf-8"},
        {"png", "image/png"},              {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},            {"json", kJson},
        {"txt", "text/plain; charset=utf-8"},
    };
    for (const auto& known : types) {
        if (extension == known.extension)
            return known.type;
    }
    return "application/octet-stream";
}

} // namespace contentserver
