/*
 * Checks how UTF-8 text is split into the characters a reader sees, given as byte offsets. One
 * test compares whole offset lists, and the other steps and looks up within a short string.
 */
#include "platform/ui/controls/GraphemeBoundaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::GraphemeBoundaries;
using Offsets = std::vector<std::size_t>;

namespace {

TEST(GraphemeBoundariesTest, ACharacterIsWhatAReaderSeesAsOne)
{
    // The offsets count bytes and run from 0 to the text's length, so an empty text still has the
    // boundary 0. In the accent case e takes 1 byte and the mark 2, so x starts at 3 and the text
    // ends at 4.
    const struct {
        const char* what;
        std::string text;
        Offsets offsets;
    } cases[] = {
        {"empty", "", {0}},
        {"e and a combining acute", "e\xCC\x81x", {0, 3, 4}},
        {"a thumb with a skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", {0, 8, 9}},
        {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {0, 8, 16}},
        {"a family joined by ZWJ", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", {0, 18}},
        {"CR LF", "a\r\nb\n\r", {0, 1, 3, 4, 5, 6}},
        {"Hangul jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", {0, 9}},
        {"a malformed byte", "a\xFF\xCC\x81", {0, 1, 4}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(GraphemeBoundaries(entry.text).offsets(), entry.offsets) << entry.what;
}

TEST(GraphemeBoundariesTest, StepsFromAnyOffsetLandOnBoundaries)
{
    // The literal is split because b is a hex digit and would otherwise be read into the \x81
    // escape.
    const GraphemeBoundaries characters("ae\xCC\x81" "b"); // boundaries 0, 1, 4, 5
    EXPECT_EQ(characters.next(1), 4u);
    EXPECT_EQ(characters.next(2), 4u) << "from inside a character";
    EXPECT_EQ(characters.next(5), 5u);
    EXPECT_EQ(characters.previous(4), 1u);
    EXPECT_EQ(characters.previous(3), 1u);
    EXPECT_EQ(characters.previous(0), 0u);
    EXPECT_EQ(characters.atOrBefore(3), 1u);
    EXPECT_EQ(characters.atOrBefore(4), 4u);
    EXPECT_EQ(characters.atOrBefore(99), 5u);
    EXPECT_EQ(characters.atOrAfter(2), 4u);
    EXPECT_EQ(characters.atOrAfter(99), 5u);
    EXPECT_TRUE(characters.contains(1));
    EXPECT_FALSE(characters.contains(2));
}

} // namespace
