/*
 * Checks how text is measured: which font face is chosen, and what sizes come out for one line,
 * for wrapped lines, under a limited height and with truncation. Most cases ask sizeOfText for a
 * size; those that need single lines or glyphs build a TextLayout and look into its lines.
 * Expected values are worked out from the font's line height and from other measurements, so no
 * glyph width is written down here.
 */
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMeasurement.h"
#include "tests/platform/ui/DrawingProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using ui::Font;
using ui::LineBreakMode;
using ui::Size;
using ui::sizeOfText;

namespace {

class TextMeasurementTest : public ::testing::Test {
protected:
    // Members are constructed in order of declaration, so the bundle exists before the font is
    // made and outlives it.
    probe::BuildBundle bundle;
    const Font font = Font::systemFontOfSize(17);
    float lineHeight() const { return font.lineHeight(); }
};

TEST_F(TextMeasurementTest, FacesComeFromTheBundledFilesWithTheSystemFaceAsFallback)
{
    ASSERT_NE(font.face(), nullptr);
    EXPECT_NE(font.face()->path().find("fonts/DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(Font::boldSystemFontOfSize(17).face()->path().find("fonts/DejaVuSans-Bold.ttf"), std::string::npos);
    // Pointers are compared, so an unknown name must give the very face object the system font
    // uses, and a "-Bold" ending must give the bold one.
    EXPECT_EQ(Font::fontWithName("NoSuchFace", 17).face(), font.face());
    EXPECT_EQ(Font::fontWithName("NoSuchFace-Bold", 17).face(), Font::boldSystemFontOfSize(17).face());
    EXPECT_GT(sizeOfText("Wallpaper", Font::boldSystemFontOfSize(17)).width, sizeOfText("Wallpaper", font).width);
    EXPECT_GT(lineHeight(), 17);
    EXPECT_LT(lineHeight(), 17 * 1.4f);
}

TEST_F(TextMeasurementTest, OneLineIsRoundedUpToWholePointsAndEmptyTextIsNothing)
{
    Size one = sizeOfText("Lock screen", font);
    EXPECT_EQ(one.height, std::ceil(lineHeight()));
    // A width equal to its own ceiling is a whole number, which checks the rounding without
    // knowing the width.
    EXPECT_EQ(one.width, std::ceil(one.width));
    EXPECT_GT(sizeOfText("Lock screens", font).width, one.width);
    // Without a size to fit into, a newline starts no second line.
    EXPECT_EQ(sizeOfText("Lock\nscreen", font).height, one.height);
    EXPECT_EQ(sizeOfText("", font), (Size{0, 0}));
    EXPECT_EQ(sizeOfText("", font, {100, 100}), (Size{0, 0}));
}

TEST_F(TextMeasurementTest, WrapsAtWordsWithinTheWidth)
{
    const float twoWords = sizeOfText("one two", font).width;
    // Room for "one two" but not for a third word.
    Size wrapped = sizeOfText("one two three", font, {twoWords + 2, 1000});
    // The result is as wide as the longest line, not as the room offered: the 2 spare points are
    // not part of it.
    EXPECT_EQ(wrapped.width, twoWords);
    // The line heights are added up first and rounded once, so two lines can come out lower than
    // twice a single measured line.
    EXPECT_EQ(wrapped.height, std::ceil(2 * lineHeight()));

    // Measured sizes hold their text again.
    EXPECT_EQ(sizeOfText("one two three", font, wrapped), wrapped);
    // Explicit line breaks end lines.
    EXPECT_EQ(sizeOfText("one\ntwo\n\nthree", font, {1000, 1000}).height, std::ceil(4 * lineHeight()));
}

TEST_F(TextMeasurementTest, AWordLongerThanTheLineBreaksByCharacters)
{
    const std::string word = "Supercalifragilistic";
    const float width = sizeOfText(word, font).width;
    // Lines no wider than a third of the word need at least three of them to hold it.
    Size broken = sizeOfText(word, font, {width / 3, 1000});
    EXPECT_LE(broken.width, width / 3);
    EXPECT_GE(broken.height, std::ceil(3 * lineHeight()));
    // Character wrap fills a line before moving on; word wrap moves the whole word down.
    auto firstLineWidth = [&](LineBreakMode mode) {
        // The half point of slack keeps rounding from pushing the last letter of "ab Super" off
        // the line.
        const float room = ui::TextLayout("ab Super", font, {}).size().width + 0.5f;
        return ui::TextLayout("ab " + word, font, {room, 0, mode}).lines().at(0).width;
    };
    // Within the kerning towards the character after the break.
    EXPECT_NEAR(firstLineWidth(LineBreakMode::CharacterWrap), ui::TextLayout("ab Super", font, {}).size().width, 0.5f);
    EXPECT_NEAR(firstLineWidth(LineBreakMode::WordWrap), ui::TextLayout("ab", font, {}).size().width, 0.5f);
}

TEST_F(TextMeasurementTest, TheHeightNeverExceedsTheConstraint)
{
    const std::string text = "a b c d e f g h";
    // Room for one letter and a point more, so the eight letters take eight lines if the height
    // allows.
    const float narrow = sizeOfText("a", font).width + 1;
    struct Case {
        float height;
        int lines;
    };
    // With a line height of h, 0.5h has no room for a whole line and gives a height of 0; 1.5h
    // holds one line and 3.2h three, while the last two limits exceed what the eight letters need.
    for (Case c : {Case{lineHeight() * 0.5f, 0}, Case{lineHeight() * 1.5f, 1}, Case{lineHeight() * 3.2f, 3},
                   Case{lineHeight() * 100, 8}, Case{std::numeric_limits<float>::max(), 8}}) {
        Size size = sizeOfText(text, font, {narrow, c.height});
        EXPECT_LE(size.height, c.height) << c.height;
        EXPECT_EQ(size.height, std::min(c.height, std::ceil(c.lines * lineHeight()))) << c.height;
    }
}

TEST_F(TextMeasurementTest, TruncatedLinesStayWithinTheWidthAndShowTheEllipsis)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const float width = sizeOfText("The quick brown", font).width;
    // Laid out alone in the same font, so its glyph can be looked for in the truncated lines.
    const auto ellipsis = ui::TextLayout("\u2026", font, {}).lines().at(0).glyphs.at(0);
    struct Case {
        LineBreakMode mode;
        bool ellipsisFirst;
        bool ellipsisLast;
    };
    for (Case c : {Case{LineBreakMode::HeadTruncation, true, false}, Case{LineBreakMode::TailTruncation, false, true},
                   Case{LineBreakMode::MiddleTruncation, false, false}, Case{LineBreakMode::Clip, false, false}}) {
        ui::TextLayout layout(text, font, {width, 1, c.mode});
        ASSERT_EQ(layout.lines().size(), 1u);
        const auto& glyphs = layout.lines()[0].glyphs;
        EXPECT_LE(layout.lines()[0].width, width) << int(c.mode);
        // The lower bound catches a layout that cuts away far more than it has to, which the upper
        // bound alone would let pass.
        EXPECT_GT(layout.lines()[0].width, width * 0.6f) << int(c.mode);
        EXPECT_EQ(glyphs.front() == ellipsis, c.ellipsisFirst) << int(c.mode);
        EXPECT_EQ(glyphs.back() == ellipsis, c.ellipsisLast) << int(c.mode);
        // In the middle mode the ellipsis is neither first nor last, so the whole line is
        // searched; this also shows that clipping adds none.
        const bool hasEllipsis = std::find(glyphs.begin(), glyphs.end(), ellipsis) != glyphs.end();
        EXPECT_EQ(hasEllipsis, c.mode != LineBreakMode::Clip) << int(c.mode);
        EXPECT_LE(sizeOfText(text, font, {width, lineHeight()}, c.mode).width, width);
    }
    // Word wrap drops what does not fit and keeps the lines whole.
    ui::TextLayout wrapped(text, font, {width, 2, LineBreakMode::WordWrap});
    EXPECT_EQ(wrapped.lines().size(), 2u);
    EXPECT_NE(wrapped.lines()[1].glyphs.back(), ellipsis);
}

} // namespace
