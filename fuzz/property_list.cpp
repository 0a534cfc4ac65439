// Any bytes as a property-list file: parsed, written back and read again, and as the preference
// store's file, which must keep a value put into it whatever the file held before.
#include "core/AppPreference.h"
#include "fuzz/FuzzFolder.h"
#include "platform/base/PropertyList.h"
#include "platform/base/StandardPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

// A date as XML keeps it: whole seconds (cut towards zero) in 32 bits.
double writtenSeconds(const base::PropertyDate& date)
{
    if (std::isnan(date.secondsSinceReferenceDate))
        return 0;
    return std::trunc(std::clamp(date.secondsSinceReferenceDate, double(std::numeric_limits<std::int32_t>::min()),
                                 double(std::numeric_limits<std::int32_t>::max())));
}

// As operator== but with NaN equal to itself, and dates as XML keeps them.
bool sameValue(const base::PropertyValue& a, const base::PropertyValue& b)
{
    if (auto x = a.as<double>(), y = b.as<double>(); x && y)
        return *x == *y || (std::isnan(*x) && std::isnan(*y));
    if (auto x = a.as<base::PropertyDate>(), y = b.as<base::PropertyDate>(); x && y)
        return writtenSeconds(*x) == writtenSeconds(*y);
    if (auto x = a.as<base::PropertyArray>(), y = b.as<base::PropertyArray>(); x && y) {
        if (x->size() != y->size())
            return false;
        for (std::size_t index = 0; index < x->size(); ++index) {
            if (!sameValue((*x)[index], (*y)[index]))
                return false;
        }
        return true;
    }
    if (auto x = a.as<base::PropertyDictionary>(), y = b.as<base::PropertyDictionary>(); x && y) {
        if (x->size() != y->size())
            return false;
        for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j) {
            if (i->first != j->first || !sameValue(i->second, j->second))
                return false;
        }
        return true;
    }
    return a == b;
}

// What was read is written back as XML, the one encoding the store writes, and reads the same.
void checkRoundTrip(const base::PropertyValue& value)
{
    auto encoded = base::PropertyList::xmlData(value);
    auto again = encoded ? base::PropertyList::parse(*encoded) : std::nullopt;
    if (!again || !sameValue(*again, value))
        std::abort();
}

void checkPreferenceStore(const FuzzFolder& folder, const std::string& bytes)
{
    folder.clear();
    base::StandardPaths::setDocumentsDirectory(folder.path());
    std::filesystem::create_directory(folder.path() + "/.myDoc");
    folder.write(".myDoc/pref.plist", bytes);
    AppPreference preference;
    preference.putValue(std::string("kept"), "fuzz");
    preference.save();
    AppPreference reloaded;
    if (!sameValue(base::PropertyValue(reloaded.prefDic()), base::PropertyValue(preference.prefDic())))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder;
    const std::string bytes(bytesOf(data, size));
    if (auto value = base::PropertyList::parse(bytes))
        checkRoundTrip(*value);
    checkPreferenceStore(folder, bytes);
    return 0;
}
