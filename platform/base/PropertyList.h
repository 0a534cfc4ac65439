#pragma once

#include "platform/base/PropertyValue.h"

#include <optional>
#include <string>

namespace base {

// Property-list files: XML and binary encodings are read (told apart by content), XML is written.
class PropertyList {
public:
    static std::optional<PropertyValue> parse(const std::string& bytes);
    static std::optional<PropertyValue> readFile(const std::string& path);

    static std::optional<std::string> xmlData(const PropertyValue& value);
    static std::optional<std::string> binaryData(const PropertyValue& value);

    // Written atomically: a reader sees the old file or the new one.
    static bool writeXmlFile(const std::string& path, const PropertyValue& value);
};

} // namespace base
