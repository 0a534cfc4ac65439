/*
 * Builds JSON values as a type tag plus the one field that matches it; the other fields keep their
 * defaults. Reading a field of another type therefore gives false, 0 or something empty, not an
 * error.
 */
#include "platform/base/JsonValue.h"

namespace base {

JsonValue JsonValue::makeBool(bool value)
{
    JsonValue result;
    result.type_ = Type::Bool;
    result.bool_ = value;
    return result;
}

JsonValue JsonValue::makeNumber(double value)
{
    JsonValue result;
    result.type_ = Type::Number;
    result.number_ = value;
    return result;
}

JsonValue JsonValue::makeString(std::string value)
{
    JsonValue result;
    result.type_ = Type::String;
    result.string_ = std::move(value);
    return result;
}

JsonValue JsonValue::makeArray(std::vector<JsonValue> elements)
{
    JsonValue result;
    result.type_ = Type::Array;
    result.elements_ = std::move(elements);
    return result;
}

JsonValue JsonValue::makeObject(std::vector<std::pair<std::string, JsonValue>> members)
{
    JsonValue result;
    result.type_ = Type::Object;
    result.members_ = std::move(members);
    return result;
}

// Searches one member after another, so the cost grows with the size of the object. The returned
// pointer refers into this value and dies with it.
const JsonValue* JsonValue::member(std::string_view key) const
{
    if (type_ != Type::Object)
        return nullptr;
    // From the back: an object made with a key twice answers with its last value, as parsed text does.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        if (it->first == key)
            return &it->second;
    }
    return nullptr;
}

} // namespace base
