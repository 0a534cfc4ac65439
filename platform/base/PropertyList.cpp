/*
 * Converts between property-list bytes and PropertyValue trees by way of libplist's own node tree.
 * Reading goes from parse to fromNode, which calls itself through the array and dictionary helpers
 * and gives up on the whole document if one node cannot be converted. Writing goes through toNode,
 * which builds a node tree for libplist to encode as XML or binary. The libplist tree is temporary
 * in both directions: a PlistPtr frees it once the values or bytes have been copied out.
 */
#include "platform/base/PropertyList.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace base {

namespace {

// Deeper nesting than this is no preference file we wrote; refuse it rather than recurse on.
constexpr int kMaxDepth = 256;

// Freeing the root frees the nodes below it, so only a root may be held by a PlistPtr, never an
// item taken from an array or dictionary.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

std::optional<PropertyValue> fromNode(plist_t node, int depth);

std::optional<PropertyValue> arrayFromNode(plist_t node, int depth)
{
    PropertyArray array;
    uint32_t count = plist_array_get_size(node);
    array.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        // The item still belongs to the array node and must not be freed here.
        auto item = fromNode(plist_array_get_item(node, index), depth + 1);
        if (!item)
            return std::nullopt;
        array.push_back(std::move(*item));
    }
    return PropertyValue(std::move(array));
}

// Walks the node with a libplist iterator. The iterator and each key are allocated for the caller,
// so every way out of the loop frees the current key, and the iterator is freed once after it.
std::optional<PropertyValue> dictionaryFromNode(plist_t node, int depth)
{
    PropertyDictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    bool ok = true;
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        // A null item marks the end of the dictionary.
        if (!item) {
            free(key);
            break;
        }
        auto value = fromNode(item, depth + 1);
        if (!value || !key) {
            free(key);
            ok = false;
            break;
        }
        // Should a key come twice, the later value wins.
        dictionary.insert_or_assign(key, std::move(*value));
        free(key);
    }
    free(iter);
    if (!ok)
        return std::nullopt;
    return PropertyValue(std::move(dictionary));
}

std::optional<PropertyValue> fromNode(plist_t node, int depth)
{
    // The root has depth 0, so a node at depth 256 is still read and one at 257 fails the parse.
    // The null test also covers a root that libplist could not make.
    if (!node || depth > kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        std::string value = text ? text : "";
        free(text);
        return PropertyValue(std::move(value));
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // Numbers above the signed 64-bit range wrap to negative ones; the cast back in NodeMaker
        // restores the same 64 bits.
        return PropertyValue(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return PropertyValue(number);
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PropertyValue(flag != 0);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Built with an explicit length, since data may hold zero bytes. A null buffer becomes
        // empty data.
        PropertyData data{std::string(bytes ? bytes : "", bytes ? length : 0)};
        free(bytes);
        return PropertyValue(std::move(data));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // The two parts simply add up, also before the reference date: -2 seconds and 750000
        // microseconds make -1.25.
        return PropertyValue(PropertyDate{seconds + microseconds / 1e6});
    }
    case PLIST_ARRAY:
        return arrayFromNode(node, depth);
    case PLIST_DICT:
        return dictionaryFromNode(node, depth);
    default:
        // A node of another type, such as a UID, has no PropertyValue counterpart and fails the
        // parse.
        return std::nullopt;
    }
}

plist_t toNode(const PropertyValue& value);

// Makes the libplist node for each type a PropertyValue can store; std::visit in toNode picks the
// overload. The caller owns the node returned.
struct NodeMaker {
    plist_t operator()(const std::string& text) const { return plist_new_string(text.c_str()); }
    plist_t operator()(std::int64_t number) const { return plist_new_uint(static_cast<uint64_t>(number)); }
    plist_t operator()(double number) const { return plist_new_real(number); }
    plist_t operator()(bool flag) const { return plist_new_bool(flag ? 1 : 0); }
    plist_t operator()(const PropertyData& data) const
    {
        return plist_new_data(data.bytes.data(), data.bytes.size());
    }
    // libplist holds a date as 32-bit whole seconds and microseconds: one beyond that range is
    // written as the nearest it can hold (no date at all as the reference date).
    plist_t operator()(const PropertyDate& date) const
    {
        // NaN is tested first because clamp would hand it back, and converting it to an integer is
        // undefined.
        const double seconds = std::isnan(date.secondsSinceReferenceDate)
            ? 0
            : std::clamp(date.secondsSinceReferenceDate, double(std::numeric_limits<int32_t>::min()),
                         double(std::numeric_limits<int32_t>::max()));
        // Rounding down keeps the microseconds from going negative: -1.25 becomes -2 seconds and
        // 750000 microseconds.
        const double whole = std::floor(seconds);
        return plist_new_date(int32_t(whole), int32_t((seconds - whole) * 1e6));
    }
    plist_t operator()(const PropertyArray& array) const
    {
        // Appending hands the item over to the array node, so the children need no owner of their
        // own. Dictionaries below work the same way.
        plist_t node = plist_new_array();
        for (const auto& item : array)
            plist_array_append_item(node, toNode(item));
        return node;
    }
    plist_t operator()(const PropertyDictionary& dictionary) const
    {
        plist_t node = plist_new_dict();
        for (const auto& [key, item] : dictionary)
            plist_dict_set_item(node, key.c_str(), toNode(item));
        return node;
    }
};

plist_t toNode(const PropertyValue& value)
{
    return std::visit(NodeMaker{}, value.storage());
}

// libplist takes lengths as 32-bit numbers; a longer input would be cut by the casts in parse and
// read only in part.
bool fitsPlistLength(const std::string& bytes)
{
    return bytes.size() <= std::numeric_limits<uint32_t>::max();
}

// libplist aborts the process when it hands out a text or key holding a zero character. XML never
// holds a zero byte, though libplist's XML reader would keep one in a text.
bool hasZeroByte(const std::string& bytes)
{
    return bytes.find('\0') != std::string::npos;
}

// A binary list may hold U+0000 in a UTF-16 text; libplist's XML writer, which does not abort, shows
// what it keeps of such a text with the zero byte in it.
bool holdsZeroCharacter(plist_t root)
{
    if (!root)
        return false;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    // Searched over the full length, as a string function would stop at the very byte being looked
    // for.
    const bool zero = xml && std::memchr(xml, 0, length);
    plist_to_xml_free(xml);
    return zero;
}

} // namespace

std::optional<PropertyValue> PropertyList::parse(const std::string& bytes)
{
    if (bytes.empty() || !fitsPlistLength(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    // libplist leaves the output null on malformed input instead of returning an error.
    const bool binary = plist_is_binary(bytes.data(), uint32_t(bytes.size()));
    if (binary)
        plist_from_bin(bytes.data(), uint32_t(bytes.size()), &root);
    else if (!hasZeroByte(bytes))
        plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    // Takes ownership before the checks below, so an early return frees the tree too.
    PlistPtr owner(root);
    // Must come before fromNode, which asks libplist for the texts and would bring on the abort.
    if (binary && holdsZeroCharacter(root))
        return std::nullopt;
    return fromNode(root, 0);
}

std::optional<PropertyValue> PropertyList::readFile(const std::string& path)
{
    auto bytes = FileManager::contentsAtPath(path);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<std::string> PropertyList::xmlData(const PropertyValue& value)
{
    PlistPtr root(toNode(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml)
        return std::nullopt;
    // Copied before the buffer goes back to libplist, which has its own function for freeing it.
    std::string result(xml, length);
    plist_to_xml_free(xml);
    return result;
}

std::optional<std::string> PropertyList::binaryData(const PropertyValue& value)
{
    PlistPtr root(toNode(value));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    if (!bin)
        return std::nullopt;
    std::string result(bin, length);
    plist_to_bin_free(bin);
    return result;
}

bool PropertyList::writeXmlFile(const std::string& path, const PropertyValue& value)
{
    auto xml = xmlData(value);
    // When encoding fails nothing is written, and a file already at the path is left alone.
    return xml && AtomicFile::write(path, *xml);
}

} // namespace base
