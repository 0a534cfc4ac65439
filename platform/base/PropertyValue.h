#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace base {

class PropertyValue;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue>;

// Raw bytes, kept apart from text so that both survive a round trip with their own type.
struct PropertyData {
    std::string bytes;
    bool operator==(const PropertyData&) const = default;
};

// A point in time as seconds since 2001-01-01 00:00:00 UTC, the property-list epoch.
struct PropertyDate {
    double secondsSinceReferenceDate = 0;
    bool operator==(const PropertyDate&) const = default;
};

// One value of a property list: text, number, boolean, data, date, array or dictionary.
class PropertyValue {
public:
    using Storage = std::variant<std::string, std::int64_t, double, bool, PropertyData, PropertyDate,
                                 PropertyArray, PropertyDictionary>;

    PropertyValue() : storage_(std::string()) {}
    PropertyValue(std::string text) : storage_(std::move(text)) {}
    PropertyValue(const char* text) : storage_(std::string(text)) {}
    PropertyValue(std::int64_t number) : storage_(number) {}
    PropertyValue(int number) : storage_(std::int64_t(number)) {}
    PropertyValue(double number) : storage_(number) {}
    PropertyValue(bool flag) : storage_(flag) {}
    PropertyValue(PropertyData data) : storage_(std::move(data)) {}
    PropertyValue(PropertyDate date) : storage_(date) {}
    PropertyValue(PropertyArray array) : storage_(std::move(array)) {}
    PropertyValue(PropertyDictionary dictionary) : storage_(std::move(dictionary)) {}

    const Storage& storage() const { return storage_; }

    template <typename T> bool is() const { return std::holds_alternative<T>(storage_); }
    template <typename T> const T* as() const { return std::get_if<T>(&storage_); }

    // The text, or null when the value is not text.
    std::optional<std::string> string() const;

    bool operator==(const PropertyValue&) const = default;

private:
    Storage storage_;
};

} // namespace base
