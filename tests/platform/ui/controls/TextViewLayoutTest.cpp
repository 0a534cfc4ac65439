#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controls/TextViewLayout.h"
#include "tests/platform/ui/DrawingProbe.h"

#include <gtest/gtest.h>

#include <string>

using ui::Font;
using ui::Point;
using ui::TextAlignment;
using ui::TextViewLayout;

namespace {

class TextViewLayoutTest : public ::testing::Test {
protected:
    float inkWidth(const std::string& text) const
    {
        ui::TextLayout laid(text, font, {});
        return laid.lines().empty() ? 0 : laid.lines().front().width;
    }

    probe::BuildBundle bundle;
    Font font = Font::systemFontOfSize(14);
};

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
        EXPECT_EQ(layout.caretPosition(text.size()), (Point{layout.caretPosition(text.size()).x,
                                                             float(entry.lines - 1) * layout.lineHeight()}))
            << text;
        EXPECT_EQ(layout.lineEnd(layout.lineCount() - 1), text.size()) << text;
    }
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
    EXPECT_FLOAT_EQ(TextViewLayout("", font, width, TextAlignment::Center).caretPosition(0).x, width / 2);
}

TEST_F(TextViewLayoutTest, TrailingSpacesMoveTheCaretOnButNotPastTheEdge)
{
    TextViewLayout layout("ab  ", font, 180, TextAlignment::Left);
    const float afterText = layout.caretPosition(2).x;
    const float space = layout.caretPosition(3).x - afterText;
    EXPECT_GT(space, 1);
    EXPECT_NEAR(layout.caretPosition(4).x, afterText + 2 * space, 0.01f);

    TextViewLayout crowded("ab" + std::string(200, ' '), font, 180, TextAlignment::Left);
    EXPECT_EQ(crowded.lineCount(), 1u);
    EXPECT_FLOAT_EQ(crowded.caretPosition(202).x, 180);
}

TEST_F(TextViewLayoutTest, ARangeCoversEachLineItTouches)
{
    TextViewLayout layout("aaaa\nbb", font, 180, TextAlignment::Left);
    const auto rects = layout.rectsForRange({2, 4}); // "aa", the line break and "b"
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].minX(), layout.caretPosition(2).x);
    EXPECT_FLOAT_EQ(rects[0].maxX(), layout.caretPosition(4).x);
    EXPECT_FLOAT_EQ(rects[1].minX(), 0);
    EXPECT_FLOAT_EQ(rects[1].maxX(), layout.caretPosition(6).x);
    EXPECT_FLOAT_EQ(rects[1].minY(), layout.lineHeight());
    EXPECT_TRUE(layout.rectsForRange({1, 0}).empty());
}

} // namespace
