/*
 * Hands out a copy of the text; other types are not converted.
 */
#include "platform/base/PropertyValue.h"

namespace base {

std::optional<std::string> PropertyValue::string() const
{
    if (auto text = as<std::string>())
        return *text;
    return std::nullopt;
}

} // namespace base
