/*
 * Produces the JSON package list, either by passing on a ready file or by building it from
 * packages.json. Building checks each metadata entry, looks for its archive in the screen class
 * folders and writes the entry out with a display size. Entries that fail a check or have no
 * archive are skipped without an error, and nothing is cached between calls.
 */
#include "PackageList.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace contentserver {

namespace {

// Search order for archiveSize(), which stops at the first folder that has a readable size.
constexpr const char* kScreenClassFolders[] = {"iphone_retina", "iphone"};

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A listed name must stay a plain file name inside the class folders.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

struct ListedPackage {
    std::string filename;
    std::string description;
    int type = 0;
    std::optional<std::string> size;
};

std::optional<ListedPackage> listedPackage(const QJsonValue& value)
{
    // A value that is not an object turns into an empty one, which the filename check then
    // rejects.
    QJsonObject object = value.toObject();
    QJsonValue filename = object.value("filename");
    QJsonValue type = object.value("type");
    if (!filename.isString() || !type.isDouble())
        return std::nullopt;
    ListedPackage package;
    package.filename = filename.toString().toStdString();
    package.description = object.value("description").toString().toStdString();
    package.type = type.toInt();
    // toInt() gives 0 for a number that is not whole, so a type of 2.5 is refused here as well.
    if (!isPlainFileName(package.filename) || package.type < 1 || package.type > 3)
        return std::nullopt;
    if (object.value("size").isString())
        package.size = object.value("size").toString().toStdString();
    return package;
}

std::string listEntry(const ListedPackage& package, const std::string& size)
{
    return "{\"filename\": " + jsonString(package.filename) + ", \"size\": " + jsonString(size) +
           ", \"description\": " + jsonString(package.description) + ", \"type\": " + std::to_string(package.type) +
           "}";
}

} // namespace

PackageList::PackageList(std::string resourcesFolder) : files_(std::move(resourcesFolder)) {}

std::string PackageList::text() const
{
    // The file's presence decides, not its content: an empty get_res_lists.php is served as empty
    // text and no list is built.
    if (auto listed = fileText("get_res_lists.php"))
        return *listed;
    return built();
}

std::string PackageList::built() const
{
    auto metadata = fileText("packages.json");
    // A missing file, broken JSON or a top level that is not an array all give an empty array, and
    // so the list "[]".
    QJsonArray packages = metadata ? QJsonDocument::fromJson(QByteArray::fromStdString(*metadata)).array() : QJsonArray();
    std::string list;
    for (const QJsonValue& value : packages) {
        auto package = listedPackage(value);
        if (!package)
            continue;
        // The archive must exist even when the metadata states a size; the stated size only
        // replaces the displayed text.
        auto bytes = archiveSize(package->filename);
        if (!bytes)
            continue;
        // The separator goes before each entry, so skipped entries leave no stray comma.
        list += list.empty() ? "\n  " : ",\n  ";
        list += listEntry(*package, package->size.value_or(sizeText(*bytes)));
    }
    return list.empty() ? "[]\n" : "[" + list + "\n]\n";
}

std::string PackageList::sizeText(std::uint64_t bytes)
{
    // The unit is chosen after rounding: 999,499 bytes give "999 KB", but 999,500 round to 1000
    // and are shown as "1.0 MB", never as "1000 KB".
    auto kilobytes = static_cast<std::uint64_t>(std::llround(bytes / 1000.0));
    // Keeps a small archive from showing as empty: 400 bytes give "1 KB", and only 0 bytes give "0
    // KB".
    if (bytes > 0 && kilobytes == 0)
        kilobytes = 1;
    if (kilobytes < 1000)
        return std::to_string(kilobytes) + " KB";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

std::optional<std::uint64_t> PackageList::archiveSize(const std::string& filename) const
{
    for (const char* screenClass : kScreenClassFolders) {
        auto archive = files_.regularFile(std::string(screenClass) + "/" + filename);
        if (!archive)
            continue;
        std::error_code error;
        auto size = std::filesystem::file_size(*archive, error);
        // An archive whose size cannot be read counts as absent, and the next folder is tried.
        if (!error)
            return size;
    }
    return std::nullopt;
}

std::optional<std::string> PackageList::fileText(const std::string& name) const
{
    auto path = files_.regularFile(name);
    if (!path)
        return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace contentserver
