/*
 * Resolves resource paths under one folder and turns keys into text through string tables, which
 * are read from disk on first use and cached by table name. A lookup locks the mutex, takes the
 * table from the cache or loads it, and falls back to the key. Setting a new folder drops the
 * cached tables, which came from the old one.
 */
#include "platform/base/Bundle.h"

#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

#include <QLocale>
#include <QStringList>
#include <vector>

namespace base {

namespace {

std::vector<std::string> languageFolders()
{
    std::vector<std::string> folders;
    for (const QString& language : QLocale::system().uiLanguages()) {
        // Keeps the part before the first hyphen, so "de-AT" looks in de.lproj.
        std::string code = language.section(QLatin1Char('-'), 0, 0).toStdString();
        if (!code.empty())
            folders.push_back(code + ".lproj");
    }
    folders.push_back("en.lproj");
    folders.push_back("");
    return folders;
}

} // namespace

Bundle& Bundle::mainBundle()
{
    static Bundle bundle;
    return bundle;
}

void Bundle::setResourcePath(std::string path)
{
    std::lock_guard lock(mutex_);
    resourcePath_ = std::move(path);
    tables_.clear();
}

std::string Bundle::resourcePath() const
{
    std::lock_guard lock(mutex_);
    return resourcePath_;
}

std::string Bundle::pathForResource(const std::string& name) const
{
    return Path::join(resourcePath(), name);
}

std::string Bundle::localizedString(const std::string& key, const std::string& table)
{
    std::lock_guard lock(mutex_);
    auto text = tableNamed(table).lookup(key);
    return text ? *text : key;
}

// Call with mutex_ held: the mutex is not recursive, so resourcePath_ is read directly instead of
// through resourcePath().
const StringTable& Bundle::tableNamed(const std::string& table)
{
    auto found = tables_.find(table);
    if (found != tables_.end())
        return found->second;
    StringTable loaded;
    for (const auto& folder : languageFolders()) {
        std::string path = Path::join(Path::join(resourcePath_, folder), table + ".strings");
        if (auto parsed = StringTable::readFile(path)) {
            loaded = std::move(*parsed);
            break;
        }
    }
    // A table found nowhere is cached empty, so the folders are not searched again for it.
    return tables_.emplace(table, std::move(loaded)).first->second;
}

} // namespace base
