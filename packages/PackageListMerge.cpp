/*
 * Parses the server's JSON text and builds a new record from each usable element. The saved names
 * are gathered once before the loop; a record starts as available and is raised to installed when
 * its name is among them. A missing or odd size, description or type never drops an entry, since
 * those fields fall back to empty text or 0.
 */
#include "packages/PackageListMerge.h"

#include "packages/PackageFileName.h"
#include "platform/base/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

std::vector<std::shared_ptr<Package>> PackageListMerge::freshList(std::string_view body, const std::vector<Package>& saved)
{
    std::vector<std::shared_ptr<Package>> fresh;
    std::optional<base::JsonValue> list = base::JsonReader::parseArray(body);
    if (!list)
        return fresh;
    const SavedNames savedNames = namesOf(saved);
    for (const auto& element : list->elements()) {
        auto package = packageFromElement(element);
        if (!package)
            continue;
        if (savedNames.contains(package->filename()))
            package->setStatus(Package::kInstalled);
        fresh.push_back(std::move(package));
    }
    return fresh;
}

std::shared_ptr<Package> PackageListMerge::packageFromElement(const base::JsonValue& element)
{
    if (!element.isObject())
        return nullptr;
    const base::JsonValue* filename = element.member("filename");
    if (!filename || !filename->isString() || !PackageFileName::isPackageName(filename->stringValue()))
        return nullptr;
    auto package = std::make_shared<Package>();
    package->setFilename(filename->stringValue());
    package->setFilesize(displayText(element.member("size")));
    package->setDescription(displayText(element.member("description")));
    package->setType(typeCode(element.member("type")));
    package->setStatus(Package::kAvailable);
    return package;
}

// The set holds views into the strings of the saved packages, so that vector must outlive the set
// and stay unchanged meanwhile.
PackageListMerge::SavedNames PackageListMerge::namesOf(const std::vector<Package>& saved)
{
    SavedNames names;
    names.reserve(saved.size());
    for (const auto& package : saved)
        names.insert(package.filename());
    return names;
}

std::string PackageListMerge::displayText(const base::JsonValue* value)
{
    if (!value)
        return {};
    if (value->isString())
        return value->stringValue();
    if (value->isNumber()) {
        // The shortest form of a double takes at most 24 characters, so the conversion cannot run
        // out of room.
        char digits[32];
        auto result = std::to_chars(digits, digits + sizeof digits, value->numberValue());
        return std::string(digits, result.ptr);
    }
    return {};
}

int PackageListMerge::typeCode(const base::JsonValue* value)
{
    if (!value)
        return 0;
    if (value->isString())
        return leadingInteger(value->stringValue());
    if (!value->isNumber())
        return 0;
    double number = std::trunc(value->numberValue());
    // The negated range test also turns away NaN, which fails both comparisons; casting a value
    // outside the range of int would be undefined.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(number);
}

// " +12abc" skips the space and the plus and gives 12. "+-5" keeps its plus, so from_chars finds
// no number and the result is 0, not -5.
int PackageListMerge::leadingInteger(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    // from_chars takes a minus sign but not a plus sign.
    if (start < text.size() && text[start] == '+' && !(start + 1 < text.size() && text[start + 1] == '-'))
        ++start;
    int value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}
