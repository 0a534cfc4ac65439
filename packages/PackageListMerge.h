#pragma once

#include "packages/Package.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace base {
class JsonValue;
}

// Turns the content server's package list into the records the download screen shows: one
// available record per usable entry, in the server's order, marked installed when a saved package
// has exactly its file name.
class PackageListMerge {
public:
    PackageListMerge() = delete;

    // A body that is no JSON array gives an empty list. Elements that are no object, and those
    // whose "filename" is missing or could not name the package's files, are left out.
    static std::vector<std::shared_ptr<Package>> freshList(std::string_view body, const std::vector<Package>& saved);

private:
    static std::shared_ptr<Package> packageFromElement(const base::JsonValue& element);
    // Looked up once for each listed entry: a long list against many saved packages would
    // otherwise compare every pair.
    using SavedNames = std::unordered_set<std::string_view>;
    static SavedNames namesOf(const std::vector<Package>& saved);
    // A string as it is, a number printed shortest (1200 -> "1200", 1.5 -> "1.5"), else empty.
    static std::string displayText(const base::JsonValue* value);
    // A number's integer part, a string's leading integer (as C's atoi reads it), else 0; values
    // beyond the range of a type code give 0 too.
    static int typeCode(const base::JsonValue* value);
    static int leadingInteger(std::string_view text);
};
