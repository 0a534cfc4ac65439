/*
 * Checks that arbitrary bytes are turned into valid UTF-8 and that decoded code points remember
 * where they began in the byte string.
 */
#include "platform/ui/controls/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// U+FFFD in UTF-8, three bytes long.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(TextViewUtf8Test, WellFormedReplacesEveryByteThatBeginsNoCharacter)
{
    // Replacement goes byte by byte, not by sequence: E2 82 followed by "a" gives two marks and
    // keeps the "a". Some literals are split because a following "a" or "b" would be read as part
    // of the hex escape.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a" + kReplacement + "b"},
        {"\xC0\x80", kReplacement + kReplacement},                               // overlong
        {"\xE2\x82" "a", kReplacement + kReplacement + "a"},                     // cut short
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},            // a surrogate
        {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement}, // past U+10FFFF
        {"\x80" "a", kReplacement + "a"},                                         // a lone continuation
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ui::utf8::wellFormed(entry.in), entry.out) << entry.in;
}

TEST(TextViewUtf8Test, CodePointsKeepTheOffsetsOfTheirFirstBytes)
{
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80"; // a, é (2 bytes), 😀 (4 bytes)
    const auto points = ui::utf8::codePoints(text);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].value, U'\u00E9');
    EXPECT_EQ(points[2].value, U'\U0001F600');
    // One byte for "a" and two for "é" put the third code point at 3.
    EXPECT_EQ(points[2].offset, 3u);
}

} // namespace
