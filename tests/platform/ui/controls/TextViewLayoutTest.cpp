/*
 * Checks how text is broken into lines and how byte offsets map to caret points, and points back
 * to offsets. Each test builds a layout from text, font, width and alignment and compares its
 * answers with widths measured separately, with line-height multiples or with known offsets, so
 * the expectations do not depend on one font's metrics. Caret lines and drawn lines are counted
 * apart, since an empty last line can hold the caret without being drawn.
 */
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controls/TextViewLayout.h"
#include "tests/platform/ui/DrawingProbe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using ui::Font;
using ui::Point;
using ui::TextAlignment;
using ui::TextViewLayout;

namespace {

class TextViewLayoutTest : public ::testing::Test {
protected:
    // Measures just the first laid-out line, so it suits text without line breaks; text that
    // yields no lines has width 0.
    float inkWidth(const std::string& text) const
    {
        ui::TextLayout laid(text, font, {});
        return laid.lines().empty() ? 0 : laid.lines().front().width;
    }

    // Declared ahead of font so that it already exists when font's initialiser asks for the system
    // font.
    probe::BuildBundle bundle;
    Font font = Font::systemFontOfSize(14);
};

// Every caret position of each line, found by sweeping across it.
std::vector<std::set<std::size_t>> caretStops(const TextViewLayout& layout)
{
    std::vector<std::set<std::size_t>> lines(layout.lineCount());
    for (std::size_t line = 0; line < layout.lineCount(); ++line) {
        // The sweep begins and ends one unit outside the layout to include what the edges answer.
        // The set absorbs repeats, but two stops closer together than the 0.25 step could be
        // passed over.
        for (float x = -1; x <= layout.width() + 1; x += 0.25f)
            lines[line].insert(layout.offsetOnLine(line, x));
    }
    return lines;
}

TEST_F(TextViewLayoutTest, TheCaretFollowsTheLinesTheTextIsDrawnIn)
{
    // Room for "hello" but not "hello h": the line wraps after the space.
    const float width = ui::sizeOfText("hello", font).width + 2;
    TextViewLayout layout("hello he", font, width, TextAlignment::Left);
    const float line = layout.lineHeight();

    ASSERT_EQ(layout.lineCount(), 2u);
    EXPECT_FLOAT_EQ(layout.drawnHeight(), 2 * line);
    EXPECT_EQ(layout.lineEnd(0), 5u) << "before the space the line drops";
    EXPECT_EQ(layout.lineStart(1), 6u);
    EXPECT_EQ(layout.lineEnd(1), 8u);
    EXPECT_NEAR(layout.caretPosition(5).x, inkWidth("hello"), 0.01f);
    EXPECT_EQ(layout.caretPosition(6), (Point{0, line})) << "a wrap position starts the next line";
    EXPECT_NEAR(layout.caretPosition(8).x, inkWidth("he"), 0.01f);

    EXPECT_EQ(layout.offsetNearest({1000, line / 2}), 5u);
    EXPECT_EQ(layout.offsetNearest({-5, 1.5f * line}), 6u);
    EXPECT_EQ(layout.offsetNearest({1000, 1000}), 8u);
    EXPECT_EQ(layout.offsetNearest({0, -20}), 0u);
}

TEST_F(TextViewLayoutTest, LineBreaksEndLinesAndAFinalOneOpensAnEmptyLine)
{
    // "lines" counts where the caret can stand and "drawnLines" what takes up height. Empty text
    // has one caret line and no drawn one; "a\n" has two and one; CR LF counts as a single break.
    const struct {
        const char* text;
        std::size_t lines;
        std::size_t drawnLines;
    } cases[] = {
        {"", 1, 0}, {"a", 1, 1}, {"a\n", 2, 1}, {"\n\n", 3, 2}, {"a\nb", 2, 2}, {"a\r\nb", 2, 2}, {"a\n\nb", 3, 3},
    };
    for (const auto& entry : cases) {
        const std::string text = entry.text;
        TextViewLayout layout(text, font, 180, TextAlignment::Left);
        EXPECT_EQ(layout.lineCount(), entry.lines) << text;
        EXPECT_FLOAT_EQ(layout.drawnHeight(), float(entry.drawnLines) * layout.lineHeight()) << text;
        // The expected x is copied from the result itself, so this compares only y: the end of the
        // text lies on the last caret line.
        EXPECT_EQ(layout.caretPosition(text.size()), (Point{layout.caretPosition(text.size()).x,
                                                             float(entry.lines - 1) * layout.lineHeight()}))
            << text;
        EXPECT_EQ(layout.lineEnd(layout.lineCount() - 1), text.size()) << text;
    }
}

// The caret goes only where a character (as a reader sees it) begins: never between a letter
// and its accent, inside an emoji or a flag, or between CR and LF.
TEST_F(TextViewLayoutTest, CaretPositionsAreBetweenWholeCharacters)
{
    using Stops = std::vector<std::set<std::size_t>>;
    // Offsets are bytes, listed by line. In "ab\r\ncd" the first line stops at 2, offset 3 between
    // CR and LF is absent, and the second line starts at 4.
    const struct {
        std::string text;
        Stops stops;
    } cases[] = {
        {"e\xCC\x81x", {{0, 3, 4}}},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", {{0, 8, 9}}},
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {{0, 8}}},
        {"ab\r\ncd", {{0, 1, 2}, {4, 5, 6}}},
        {"ab\r\n", {{0, 1, 2}, {4}}},
    };
    for (const auto& entry : cases) {
        TextViewLayout layout(entry.text, font, 180, TextAlignment::Left);
        EXPECT_EQ(caretStops(layout), entry.stops) << entry.text;
    }
    TextViewLayout crlf("ab\r\ncd", font, 180, TextAlignment::Left);
    EXPECT_EQ(crlf.lineEnd(0), 2u) << "before the CR";
    EXPECT_NEAR(crlf.caretPosition(2).x, inkWidth("ab"), 0.01f);
    TextViewLayout accented("e\xCC\x81x", font, 180, TextAlignment::Left);
    EXPECT_NEAR(accented.caretPosition(3).x, inkWidth("e\xCC\x81"), 0.01f);
}

TEST_F(TextViewLayoutTest, AlignmentMovesTheCaretWithTheLine)
{
    const float width = 180;
    const float ink = inkWidth("ab");
    const struct {
        TextAlignment alignment;
        float start;
    } cases[] = {
        {TextAlignment::Left, 0},
        {TextAlignment::Center, (width - ink) / 2},
        {TextAlignment::Right, width - ink},
    };
    for (const auto& entry : cases) {
        TextViewLayout layout("ab", font, width, entry.alignment);
        EXPECT_NEAR(layout.caretPosition(0).x, entry.start, 0.01f);
        EXPECT_NEAR(layout.caretPosition(2).x, entry.start + ink, 0.01f);
    }
    // With no ink to centre, the caret itself stands in the middle, at 90 of 180.
    EXPECT_FLOAT_EQ(TextViewLayout("", font, width, TextAlignment::Center).caretPosition(0).x, width / 2);
}

TEST_F(TextViewLayoutTest, TrailingSpacesMoveTheCaretOnButNotPastTheEdge)
{
    TextViewLayout layout("ab  ", font, 180, TextAlignment::Left);
    const float afterText = layout.caretPosition(2).x;
    // The width of one space, taken from the layout, so that the second trailing space can be
    // checked to move the caret just as far.
    const float space = layout.caretPosition(3).x - afterText;
    EXPECT_GT(space, 1);
    EXPECT_NEAR(layout.caretPosition(4).x, afterText + 2 * space, 0.01f);

    // Trailing spaces do not wrap. Offset 202 is after 2 letters and 200 spaces, and its caret is
    // held at the right edge, 180.
    TextViewLayout crowded("ab" + std::string(200, ' '), font, 180, TextAlignment::Left);
    EXPECT_EQ(crowded.lineCount(), 1u);
    EXPECT_FLOAT_EQ(crowded.caretPosition(202).x, 180);
}

TEST_F(TextViewLayoutTest, ARangeCoversEachLineItTouches)
{
    TextViewLayout layout("aaaa\nbb", font, 180, TextAlignment::Left);
    // The range runs from 2 up to 6. The first rectangle ends at offset 4, so the line break adds
    // no width, and the second covers offset 5 to 6 from the left edge.
    const auto rects = layout.rectsForRange({2, 4}); // "aa", the line break and "b"
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].minX(), layout.caretPosition(2).x);
    EXPECT_FLOAT_EQ(rects[0].maxX(), layout.caretPosition(4).x);
    EXPECT_FLOAT_EQ(rects[1].minX(), 0);
    EXPECT_FLOAT_EQ(rects[1].maxX(), layout.caretPosition(6).x);
    EXPECT_FLOAT_EQ(rects[1].minY(), layout.lineHeight());
    // An empty range has no rectangles, not one of zero width.
    EXPECT_TRUE(layout.rectsForRange({1, 0}).empty());
}

} // namespace
