/*
 * Holds the settings as one dictionary that is loaded in the constructor, read and changed in
 * memory, and written back whole by save. Calling load again returns what the file holds and
 * leaves the dictionary in memory as it is.
 */
#include "core/AppPreference.h"

#include "common/CommonUtils.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "platform/base/PropertyList.h"

AppPreference& AppPreference::sharedAppPreference()
{
    static AppPreference shared;
    return shared;
}

// With no readable dictionary in the file, the settings start empty.
AppPreference::AppPreference() : prefDic_(load().value_or(base::PropertyDictionary{})) {}

std::string AppPreference::prefFilePath() const
{
    return base::Path::join(CommonUtils::getDocPath(), "pref.plist");
}

std::optional<base::PropertyDictionary> AppPreference::load() const
{
    std::string path = prefFilePath();
    // The bundle's copy is taken only while the file is absent, so settings saved earlier are not
    // replaced by the initial ones.
    if (!base::FileManager::fileExists(path))
        base::FileManager::copyItem(base::Bundle::mainBundle().pathForResource("pref.plist"), path);
    auto root = base::PropertyList::readFile(path);
    // A file whose root is something other than a dictionary gives null, just like one that cannot
    // be read.
    if (auto dictionary = root ? root->as<base::PropertyDictionary>() : nullptr)
        return *dictionary;
    return std::nullopt;
}

std::optional<base::PropertyValue> AppPreference::getValue(const std::string& key) const
{
    auto found = prefDic_.find(key);
    if (found == prefDic_.end())
        return std::nullopt;
    return found->second;
}

void AppPreference::putValue(base::PropertyValue value, const std::string& key)
{
    prefDic_[key] = std::move(value);
}

void AppPreference::save() const
{
    base::PropertyList::writeXmlFile(prefFilePath(), base::PropertyValue(prefDic_));
}
