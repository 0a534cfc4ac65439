/*
 * Turns escaped URL text into bytes in one pass, rejecting the whole text at the first broken
 * escape.
 */
#include "PercentDecoding.h"

namespace contentserver {

std::optional<std::string> PercentDecoding::decode(std::string_view text, bool plusIsSpace)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && plusIsSpace) {
            decoded += ' ';
            continue;
        }
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // An escape cut short by the end of the text counts as broken: "%4" leaves low at -1.
        int high = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // Decoded bytes are not decoded again: "%252F" gives "%2F", not a slash.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

int PercentDecoding::hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Not 0, which is the value of the digit '0'.
    return -1;
}

} // namespace contentserver
