#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace contentserver {

// "%xx" escapes of a URL's path or query turned back into bytes.
class PercentDecoding {
public:
    // Null for a broken escape ("%", "%zz"). In a query, "+" is a space.
    static std::optional<std::string> decode(std::string_view text, bool plusIsSpace = false);

private:
    static int hexDigitValue(char c);
};

} // namespace contentserver
