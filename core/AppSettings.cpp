/*
 * Merges two settings files and the launch argument into one AppSettings object. The constructor
 * reads both files into Sources, and textFor and integerFor then choose each value separately, so
 * the user's file needs only the keys it changes. shared() builds an object under the mutex when
 * the stale mark is set; reload() merely sets that mark, which leaves the reading to the next
 * shared().
 */
#include "core/AppSettings.h"

#include "platform/base/Bundle.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/Path.h"
#include "platform/base/PropertyList.h"
#include "platform/base/StandardPaths.h"

#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr const char* kSettingsFileName = "settings.plist";

// The user's file first, then the bundle's: the first that has a key with a usable value wins.
using Sources = std::vector<base::PropertyDictionary>;

// A missing, unreadable or malformed file, or one whose root is not a dictionary, gives no keys.
base::PropertyDictionary keysInFile(const std::string& path)
{
    auto root = base::PropertyList::readFile(path);
    if (!root)
        return {};
    if (const auto* dictionary = root->as<base::PropertyDictionary>())
        return *dictionary;
    return {};
}

// The pointer leads into the dictionary itself, so it may be used only while source lives and
// stays unchanged.
const base::PropertyValue* valueFor(const base::PropertyDictionary& source, const std::string& key)
{
    auto it = source.find(key);
    return it == source.end() ? nullptr : &it->second;
}

// A value that is not text is passed over like an empty one. The result is empty when no source
// has a usable text.
std::string textFor(const Sources& sources, const std::string& key)
{
    for (const auto& source : sources) {
        if (const auto* value = valueFor(source, key)) {
            // An empty text sets nothing: the next source's value stands.
            const auto* text = value->as<std::string>();
            if (text && !text->empty())
                return *text;
        }
    }
    return {};
}

// A hand-written file may give the number as decimal text.
std::optional<int> integerIn(const base::PropertyValue& value)
{
    // The range is checked before the cast, which would otherwise change the number: 4294967297
    // would become 1 in a 32-bit int.
    if (const auto* number = value.as<std::int64_t>()) {
        if (*number >= 0 && *number <= INT_MAX)
            return static_cast<int>(*number);
        return std::nullopt;
    }
    const auto* text = value.as<std::string>();
    if (!text || text->empty())
        return std::nullopt;
    int parsed = 0;
    // The whole text has to be the number. For "123abc" parsing stops at the "a", short of the
    // end, so it is refused; so are " 123", "+5", "-5" and a number too large for int.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
    if (error != std::errc() || end != text->data() + text->size() || parsed < 0)
        return std::nullopt;
    return parsed;
}

// An unusable value in the user's file lets the bundle's one through, but a 0 there is usable and
// wins. A result of 0 can therefore mean either a stored 0 or no number at all.
int integerFor(const Sources& sources, const std::string& key)
{
    for (const auto& source : sources) {
        if (const auto* value = valueFor(source, key)) {
            if (auto number = integerIn(*value))
                return *number;
        }
    }
    return 0;
}

std::string withoutTrailingSlashes(std::string url)
{
    // "host//" becomes "host", which matters because ContentServerURLs adds paths that begin with
    // a slash.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

struct SharedSettings {
    std::mutex mutex;
    // Every instance handed out stays alive, so that a reload never leaves a reference dangling.
    std::vector<std::unique_ptr<AppSettings>> instances;
    // True from the start, so the first shared() takes the same way as one after reload().
    bool stale = true;
};

SharedSettings& sharedSettings()
{
    static SharedSettings shared;
    return shared;
}

} // namespace

AppSettings::AppSettings()
{
    std::string userFile = base::Path::join(base::StandardPaths::configurationDirectory(), kSettingsFileName);
    Sources sources{keysInFile(userFile),
                    keysInFile(base::Bundle::mainBundle().pathForResource(kSettingsFileName))};
    std::string baseURL = textFor(sources, "ContentServerBaseURL");
    // This comes after the files, so a value from the command line replaces whatever they gave.
    if (auto commandLine = base::LaunchSettings::contentServerURL())
        baseURL = *commandLine;
    contentServerBaseURL_ = withoutTrailingSlashes(baseURL);
    storeIdentifier_ = integerFor(sources, "StoreIdentifier");
    supportAddress_ = textFor(sources, "SupportAddress");
    copyrightLine_ = textFor(sources, "CopyrightLine");
    storeHost_ = textFor(sources, "StoreHost");
    storeWebHost_ = textFor(sources, "StoreWebHost");
}

const AppSettings& AppSettings::shared()
{
    auto& shared = sharedSettings();
    std::lock_guard lock(shared.mutex);
    if (shared.stale) {
        shared.instances.push_back(std::unique_ptr<AppSettings>(new AppSettings()));
        shared.stale = false;
    }
    // The newest instance is the last one. Growing the vector moves only the pointers, not the
    // objects, so references to older instances hold.
    return *shared.instances.back();
}

void AppSettings::reload()
{
    auto& shared = sharedSettings();
    std::lock_guard lock(shared.mutex);
    shared.stale = true;
}
