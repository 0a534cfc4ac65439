/*
 * Checks byte sequences against the UTF-8 rules and builds both repair and decoding on that one
 * check, sequenceLength. Where it finds no sequence, either caller takes a single byte as U+FFFD
 * and tries again at the next, so both read bad text alike. decodedAt checks nothing and needs a
 * length that sequenceLength has confirmed.
 */
#include "platform/ui/controls/Utf8.h"

#include <algorithm>

namespace ui::utf8 {

namespace {

// U+FFFD in UTF-8: three bytes for one bad byte, so repaired text can be longer than its source.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

unsigned char byteAt(const std::string& text, std::size_t index)
{
    // char may be signed, and a byte such as 0xC3 would then compare as negative.
    return static_cast<unsigned char>(text[index]);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at index, 0 when there is none (overlong forms,
// surrogates and values past U+10FFFF included).
std::size_t sequenceLength(const std::string& text, std::size_t index)
{
    const unsigned char lead = byteAt(text, index);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The second byte's range depends on the lead. After 0xE0 it starts at 0xA0, as lower values
    // would be overlong; after 0xED it stops at 0x9F, before the surrogates.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (index + length > text.size())
        return 0;
    const unsigned char second = byteAt(text, index + 1);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byteAt(text, index + i)))
            return 0;
    }
    return length;
}

char32_t decodedAt(const std::string& text, std::size_t index, std::size_t length)
{
    const unsigned char lead = byteAt(text, index);
    if (length == 1)
        return lead;
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    // For C3 A9 the lead leaves 3; shifted by 6 that is 0xC0, and the 0x29 from the second byte
    // makes it 0xE9.
    char32_t value = lead & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (byteAt(text, index + i) & 0x3F);
    return value;
}

} // namespace

std::string wellFormed(std::string text)
{
    std::size_t index = 0;
    while (index < text.size() && sequenceLength(text, index) > 0)
        index += sequenceLength(text, index);
    if (index == text.size())
        return text;
    std::string repaired = text.substr(0, index);
    while (index < text.size()) {
        const std::size_t length = sequenceLength(text, index);
        if (length == 0) {
            repaired += kReplacement;
            ++index;
            continue;
        }
        repaired.append(text, index, length);
        index += length;
    }
    return repaired;
}

std::vector<CodePoint> codePoints(const std::string& text)
{
    std::vector<CodePoint> points;
    points.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        // At least one byte, or a malformed one would hold the loop in place.
        const std::size_t length = std::max<std::size_t>(1, sequenceLength(text, index));
        points.push_back({length == 1 && byteAt(text, index) >= 0x80 ? U'\uFFFD' : decodedAt(text, index, length),
                          index});
        index += length;
    }
    return points;
}

} // namespace ui::utf8
