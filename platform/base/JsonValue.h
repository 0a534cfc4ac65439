#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// A parsed JSON value: null, true/false, a number, a string, an array or an object (a parsed
// object's members come sorted by key, not in document order; a key given twice keeps its last
// value).
class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    static JsonValue makeBool(bool value);
    static JsonValue makeNumber(double value);
    static JsonValue makeString(std::string value);
    static JsonValue makeArray(std::vector<JsonValue> elements);
    static JsonValue makeObject(std::vector<std::pair<std::string, JsonValue>> members);

    Type type() const { return type_; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }

    bool boolValue() const { return bool_; }
    double numberValue() const { return number_; }
    const std::string& stringValue() const { return string_; }
    const std::vector<JsonValue>& elements() const { return elements_; }
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    // The member of an object by key; null when there is none or this is no object.
    const JsonValue* member(std::string_view key) const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<JsonValue> elements_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

} // namespace base
