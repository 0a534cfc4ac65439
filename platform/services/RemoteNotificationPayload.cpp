/*
 * Converts parsed JSON into the property values that a notification payload consists of, and
 * builds or reads its nested alert text. Parsing fills a JSON tree, the root is checked to be an
 * object, and a recursive copy then produces the property tree. Reading goes down the dictionaries
 * one key at a time, and a missing key or a value of another kind ends it with null.
 */
#include "platform/services/RemoteNotificationPayload.h"

#include "platform/base/JsonReader.h"

#include <cmath>

namespace services {

namespace {

constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53

base::PropertyValue fromJsonValue(const base::JsonValue& value)
{
    using Type = base::JsonValue::Type;
    switch (value.type()) {
    case Type::Null:
        return std::string();
    case Type::Bool:
        return value.boolValue();
    case Type::Number: {
        double number = value.numberValue();
        // 3.0 becomes the integer 3 while 2.5 stays a double. The size limit also keeps 1e300 or
        // an infinity away from the integer cast, which would overflow.
        if (std::trunc(number) == number && std::fabs(number) <= kLargestExactInteger)
            return std::int64_t(number);
        return number;
    }
    case Type::String:
        return value.stringValue();
    case Type::Array: {
        base::PropertyArray array;
        for (const auto& element : value.elements())
            array.push_back(fromJsonValue(element));
        return array;
    }
    case Type::Object: {
        base::PropertyDictionary dictionary;
        for (const auto& [key, member] : value.members())
            dictionary[key] = fromJsonValue(member);
        return dictionary;
    }
    }
    return std::string();
}

// The result points at the stored member instead of copying it, so it is good only while that
// dictionary lives unchanged.
const base::PropertyValue* memberOf(const base::PropertyValue& value, const std::string& key)
{
    auto dictionary = value.as<base::PropertyDictionary>();
    if (!dictionary)
        return nullptr;
    auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

} // namespace

base::PropertyValue RemoteNotificationPayload::withAlert(const std::string& text)
{
    return base::PropertyDictionary{{"aps", base::PropertyDictionary{{"alert", text}}}};
}

std::optional<base::PropertyValue> RemoteNotificationPayload::fromJson(const std::string& json, std::string* error)
{
    auto value = base::JsonReader::parse(json, error);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        if (error)
            *error = "a notification payload is a JSON object";
        return std::nullopt;
    }
    return fromJsonValue(*value);
}

std::optional<std::string> RemoteNotificationPayload::alertText(const base::PropertyValue& payload)
{
    auto aps = memberOf(payload, "aps");
    auto alert = aps ? memberOf(*aps, "alert") : nullptr;
    return alert ? alert->string() : std::nullopt;
}

} // namespace services
