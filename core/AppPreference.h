#pragma once

#include "platform/base/PropertyValue.h"

#include <optional>
#include <string>

// The application's own settings: the whole "pref.plist" held in memory as one dictionary.
class AppPreference {
public:
    static AppPreference& sharedAppPreference();

    AppPreference();

    const base::PropertyDictionary& prefDic() const { return prefDic_; }
    void setPrefDic(base::PropertyDictionary prefDic) { prefDic_ = std::move(prefDic); }

    std::string prefFilePath() const;
    // The file as a dictionary; on first use the bundle's initial file is copied into place first.
    std::optional<base::PropertyDictionary> load() const;

    std::optional<base::PropertyValue> getValue(const std::string& key) const;
    void putValue(base::PropertyValue value, const std::string& key);
    // Writes the whole dictionary atomically; changes are durable only after this.
    void save() const;

private:
    base::PropertyDictionary prefDic_;
};
