/*
 * Converts a push token between raw bytes and hexadecimal text. The description only regroups what
 * hex() returns, so both texts always show the same digits.
 */
#include "platform/services/DeviceToken.h"

namespace services {

namespace {

constexpr std::size_t kDigitsPerGroup = 8; // four bytes

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<DeviceToken> DeviceToken::fromHex(std::string_view digits)
{
    // An even count also keeps digits[i + 1] below in range. Empty text passes and gives a token
    // of no bytes, not null.
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int high = digitValue(digits[i]);
        int low = digitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return DeviceToken(std::move(bytes));
}

std::string DeviceToken::hex() const
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes_.size());
    // Read as unsigned: a byte from 0x80 up in a signed char would shift to a negative index. 0xa7
    // gives 'a', then '7'.
    for (unsigned char byte : bytes_) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0f];
    }
    return text;
}

std::string DeviceToken::description() const
{
    std::string digits = hex();
    std::string text = "<";
    for (std::size_t i = 0; i < digits.size(); i += kDigitsPerGroup) {
        if (i > 0)
            text += ' ';
        // append stops at the end of the text, so 12 digits give groups of 8 and 4.
        text.append(digits, i, kDigitsPerGroup);
    }
    return text + ">";
}

} // namespace services
