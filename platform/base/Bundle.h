#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/base/StringTable.h"

namespace base {

// The application bundle: its read-only resource folder and the string tables in it.
class Bundle {
public:
    static Bundle& mainBundle();

    // The host sets the folder at start-up, before anything reads from the bundle.
    void setResourcePath(std::string path);
    std::string resourcePath() const;
    std::string pathForResource(const std::string& name) const;

    // The text for the key from "<table>.strings" in the language folder ("en.lproj", ...) of the
    // user's language, then English, then the resource folder itself. The key when none has it.
    std::string localizedString(const std::string& key, const std::string& table = "Localizable");

private:
    const StringTable& tableNamed(const std::string& table);

    mutable std::mutex mutex_;
    std::string resourcePath_;
    std::map<std::string, StringTable> tables_;
};

} // namespace base
