#pragma once

#include "platform/base/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Parses JSON text (UTF-8). Malformed text, and text whose top level is not what was asked for,
// give no value and a reason; nothing throws, however deep or large the input.
class JsonReader {
public:
    static std::optional<JsonValue> parse(std::string_view utf8, std::string* error = nullptr);
    // Only a document whose top level is an array.
    static std::optional<JsonValue> parseArray(std::string_view utf8, std::string* error = nullptr);
};

} // namespace base
