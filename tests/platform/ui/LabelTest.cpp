/*
 * Draws labels into pictures over white and judges them by their ink: the box around it, its
 * colour and its height. labelWith makes the label, each test then changes one property and draws
 * the same object again, so every later drawing also shows that the change took effect. Frames are
 * in points while ink is measured in pixels, two to a point.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "tests/platform/ui/DrawingProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

using ui::Label;
using ui::Rect;
using ui::TextAlignment;

namespace {

class LabelTest : public ::testing::Test {
protected:
    probe::BuildBundle bundle;

    // The default frame of 120 x 40 points gives a picture of 240 x 80 pixels, the numbers the
    // alignment test counts on.
    std::shared_ptr<Label> labelWith(std::string text, Rect frame = {{0, 0}, {120, 40}})
    {
        auto label = std::make_shared<Label>(frame);
        label->setText(std::move(text));
        return label;
    }
};

TEST_F(LabelTest, StartsClearBlackAndSingleLineInTheSystemFont)
{
    Label label;
    EXPECT_EQ(label.font(), ui::Font::systemFontOfSize(17));
    EXPECT_EQ(label.textColor(), ui::Color::black());
    EXPECT_EQ(label.textAlignment(), TextAlignment::Left);
    EXPECT_EQ(label.numberOfLines(), 1);
    EXPECT_EQ(label.lineBreakMode(), ui::LineBreakMode::TailTruncation);
    EXPECT_FALSE(label.backgroundColor().has_value());
    EXPECT_FALSE(label.isUserInteractionEnabled());
    label.setText("Notes");
    EXPECT_EQ(label.displayedText(), "Notes");
}

TEST_F(LabelTest, AlignmentMovesTheInkAndTheBlockIsCentredVertically)
{
    auto label = labelWith("Hi");
    const int width = 240; // pixels at scale 2
    QRect left = probe::inkBounds(probe::drawnOverWhite(*label));
    label->setTextAlignment(TextAlignment::Center);
    QRect centre = probe::inkBounds(probe::drawnOverWhite(*label));
    label->setTextAlignment(TextAlignment::Right);
    QRect right = probe::inkBounds(probe::drawnOverWhite(*label));

    ASSERT_FALSE(left.isEmpty());
    EXPECT_LE(left.left(), 4);
    EXPECT_GE(right.right(), width - 5);
    // QRect::right() is the last column inside the box, so the free space on the right is 239
    // minus it. Equal margins mean centred ink.
    EXPECT_NEAR(centre.left(), width - 1 - centre.right(), 4);
    // The same ink, give or take a pixel of antialiasing at another sub-pixel position.
    EXPECT_NEAR(left.width(), centre.width(), 1);
    EXPECT_NEAR(left.width(), right.width(), 1);
    // Ascent above, descent below: the ink of "Hi" (no descender) sits a little above the middle.
    EXPECT_NEAR((centre.top() + centre.bottom()) / 2.0, 40, 8);
}

TEST_F(LabelTest, DrawsInItsTextColour)
{
    auto label = labelWith("Wallpaper");
    // Changed after a first drawing too, so the kept picture must follow.
    for (auto [colour, full] : {std::pair{ui::Color::red(), 0}, std::pair{ui::Color::blue(), 2}}) {
        label->setTextColor(colour);
        QImage pixels = probe::drawnOverWhite(*label);
        int inked = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                QColor seen = pixels.pixelColor(x, y);
                if (seen == Qt::white)
                    continue;
                ++inked;
                // A primary blended over white: its channel stays full, the other two fall together.
                int channels[3] = {seen.red(), seen.green(), seen.blue()};
                // Half-covered red over white is about (255, 128, 128), so with full = 0 the pair
                // compared is channels 1 and 2. With full = 2 the remainder picks 0 and 1.
                ASSERT_EQ(channels[full], 255);
                ASSERT_NEAR(channels[(full + 1) % 3], channels[(full + 2) % 3], 1);
            }
        }
        // Without this an empty drawing would pass, since the loop checks inked pixels alone.
        EXPECT_GT(inked, 100);
    }
}

TEST_F(LabelTest, LinesWrapUpToTheNumberOfLinesAndSizeThatFitsMeasuresThem)
{
    auto label = labelWith("one two three four five six", {{0, 0}, {60, 120}});
    const float lineHeight = label->font().lineHeight();
    // Taken while the label still has its default limit of one line.
    const int oneLine = probe::inkBounds(probe::drawnOverWhite(*label)).height();
    label->setNumberOfLines(0);
    const int allLines = probe::inkBounds(probe::drawnOverWhite(*label)).height();
    // Each further line adds lineHeight points, or twice that in pixels, so this bound is the ink
    // height of three lines.
    EXPECT_GT(allLines, oneLine + 2 * 2 * lineHeight);
    label->setNumberOfLines(2);
    EXPECT_NEAR(probe::inkBounds(probe::drawnOverWhite(*label)).height(), oneLine + 2 * lineHeight, 6);

    ui::Size fits = label->sizeThatFits({60, 0});
    // The limit of two lines sets the height, rounded up to a whole point. The zero height passed
    // in does not restrict it.
    EXPECT_EQ(fits.height, std::ceil(2 * lineHeight));
    EXPECT_LE(fits.width, 60);
    label->setNumberOfLines(1);
    EXPECT_EQ(label->sizeThatFits({0, 0}), ui::sizeOfText(label->text(), label->font()));
}

} // namespace
