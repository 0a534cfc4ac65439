#include "platform/base/Clock.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/tables/RecordingTableSource.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using tabletest::RecordingTableSource;
using ui::Rect;
using ui::TableView;
using ui::TableViewStyle;

QRgb rgbOf(ui::Color colour)
{
    auto channel = [](float value) { return int(std::lround(value * 255)); };
    return qRgb(channel(colour.r), channel(colour.g), channel(colour.b));
}

bool sameRgb(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The first pixel along a line whose colour is not the expected one, as "x,y", or empty.
std::string firstOtherThan(const QImage& image, QRgb expected, int x0, int y0, int dx, int dy, int count)
{
    for (int i = 0; i < count; ++i) {
        int x = x0 + i * dx, y = y0 + i * dy;
        if (!sameRgb(image.pixel(x, y), expected))
            return std::to_string(x) + "," + std::to_string(y);
    }
    return {};
}

// The largest difference of a colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

class TableViewRenderingTest : public ::testing::Test {
protected:
    void SetUp() override { base::Clock::setCurrent(clock_); }
    void TearDown() override { base::Clock::setCurrent(nullptr); }

    // Rows without text, so that only the table's own look is drawn.
    std::shared_ptr<TableView> table(RecordingTableSource& source, TableViewStyle style, float height)
    {
        source.configure = [](ui::TableViewCell& cell, const ui::IndexPath&) { cell.textLabel()->setText(""); };
        auto made = std::make_shared<TableView>(Rect{{0, 0}, {320, height}}, style);
        made->setDataSource(&source);
        made->layoutIfNeeded();
        return made;
    }

    probe::BuildBundle bundle_;
    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(100);
};

// Three rows of 44 points in a block 10 points in from the sides and from the top: at either
// scale the outline and the separators are one device pixel wide, the corners are rounded away
// and the rows meet without a seam.
TEST_F(TableViewRenderingTest, AGroupedSectionIsOneRoundedBlockWithHairlines)
{
    const QRgb background = rgbOf(ui::palette::groupedBackground);
    const QRgb border = rgbOf(ui::palette::cellBorder);
    const QRgb separator = rgbOf(ui::palette::separator);
    const QRgb white = qRgb(255, 255, 255);
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        RecordingTableSource source({3});
        auto grouped = table(source, TableViewStyle::Grouped, 200);
        QImage image = probe::drawnOverWhite(*grouped, float(s));
        const int left = 10 * s, right = 310 * s - 1, top = 10 * s, bottom = 142 * s - 1;
        const int radius = 8 * s;
        const int separators[] = {54 * s - 1, 98 * s - 1};

        EXPECT_EQ(firstOtherThan(image, background, 0, 100 * s, 1, 0, left), "");            // the margin
        EXPECT_EQ(firstOtherThan(image, border, left, top + radius, 0, 1, bottom - top - 2 * radius), "");
        EXPECT_EQ(firstOtherThan(image, border, right, top + radius, 0, 1, bottom - top - 2 * radius), "");
        EXPECT_EQ(firstOtherThan(image, border, left + radius, top, 1, 0, right - left - 2 * radius), "");
        EXPECT_EQ(firstOtherThan(image, border, left + radius, bottom, 1, 0, right - left - 2 * radius), "");
        for (int y : separators) {
            EXPECT_EQ(firstOtherThan(image, separator, left + 1, y, 1, 0, right - left - 1), "") << y;
            EXPECT_TRUE(sameRgb(image.pixel(160 * s, y - 1), white));
            EXPECT_TRUE(sameRgb(image.pixel(160 * s, y + 1), white));
        }
        // Down the middle and along the inner side of the outline: white but for the separators.
        for (int x : {left + 1, 160 * s, right - 1}) {
            EXPECT_EQ(firstOtherThan(image, white, x, top + radius, 0, 1, separators[0] - top - radius), "");
            EXPECT_EQ(firstOtherThan(image, white, x, separators[0] + 1, 0, 1, separators[1] - separators[0] - 1), "");
            EXPECT_EQ(firstOtherThan(image, white, x, separators[1] + 1, 0, 1, bottom - radius - separators[1] - 1), "");
        }
        for (auto [x, y] : {std::pair{left, top}, {left + 1, top + 1}, {right, top}, {left, bottom}, {right - 1, bottom - 1}})
            EXPECT_TRUE(sameRgb(image.pixel(x, y), background)) << x << "," << y;
        EXPECT_TRUE(sameRgb(image.pixel(left, 200 * s - 1), background)); // below the block and its gap

        // The first frame paints in place; the next keep a picture (the middle row's shared with
        // every middle row alike) and copy it. They look the same.
        probe::drawnOverWhite(*grouped, float(s));
        EXPECT_LE(largestDifference(probe::drawnOverWhite(*grouped, float(s)), image), 1); // rounding at corners
    }
}

// A row whose background the application replaced by an empty view shows no block; the rows
// around it keep their own parts of it.
TEST_F(TableViewRenderingTest, AReplacedBackgroundShowsNoBlock)
{
    RecordingTableSource source({3});
    auto grouped = table(source, TableViewStyle::Grouped, 200);
    grouped->cellForRowAtIndexPath({0, 1})->setBackgroundView(std::make_shared<ui::View>());
    grouped->layoutIfNeeded();
    QImage image = probe::drawnOverWhite(*grouped, 2);
    const QRgb background = rgbOf(ui::palette::groupedBackground);
    EXPECT_EQ(firstOtherThan(image, background, 20, 108, 0, 1, 88), "");  // the outline's column
    EXPECT_EQ(firstOtherThan(image, background, 320, 108, 0, 1, 88), ""); // the middle
    EXPECT_TRUE(sameRgb(image.pixel(320, 100), qRgb(255, 255, 255)));
    EXPECT_TRUE(sameRgb(image.pixel(20, 100), rgbOf(ui::palette::cellBorder)));
    EXPECT_TRUE(sameRgb(image.pixel(20, 200), rgbOf(ui::palette::cellBorder)));
}

// A plain table: a 22-point header bar with white text from x 12, then rows across the whole
// width with a one-pixel separator under each.
TEST_F(TableViewRenderingTest, APlainTableHasAHeaderBarAndASeparatorUnderEachRow)
{
    RecordingTableSource source({3});
    source.titles = {"Header"};
    auto plain = table(source, TableViewStyle::Plain, 200);
    QImage image = probe::drawnOverWhite(*plain, 2);
    const QRgb white = qRgb(255, 255, 255);

    EXPECT_TRUE(sameRgb(image.pixel(600, 0), rgbOf(ui::palette::plainHeaderTop), 3));
    EXPECT_TRUE(sameRgb(image.pixel(600, 43), rgbOf(ui::palette::plainHeaderBottom), 3));
    int textPixels = 0;
    int leftmost = 640;
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (qRed(image.pixel(x, y)) > 240 && qBlue(image.pixel(x, y)) > 240) {
                ++textPixels;
                leftmost = std::min(leftmost, x);
            }
        }
    }
    EXPECT_GT(textPixels, 50);
    EXPECT_GE(leftmost, 24);
    EXPECT_LE(leftmost, 28);

    for (int row = 0; row < 3; ++row) {
        int y = (22 + 44 * (row + 1)) * 2 - 1;
        EXPECT_EQ(firstOtherThan(image, rgbOf(ui::palette::separator), 0, y, 1, 0, 640), "") << row;
        EXPECT_TRUE(sameRgb(image.pixel(320, y - 1), white));
        EXPECT_TRUE(sameRgb(image.pixel(320, y + 1), white));
    }

    plain->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    image = probe::drawnOverWhite(*plain, 2);
    EXPECT_EQ(firstOtherThan(image, white, 320, 44, 0, 1, 356), "");
}

// A blue selection fills the row's part of the block, inside the outline and the rounded corners.
// Frame after frame, also once the blocks are kept as pictures: the selected look of a middle row
// is no other middle row's.
TEST_F(TableViewRenderingTest, ASelectedGroupedRowIsFilledInsideItsOutline)
{
    RecordingTableSource source({2});
    auto grouped = table(source, TableViewStyle::Grouped, 200);
    grouped->selectRowAtIndexPath({0, 0}, false);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        QImage image = probe::drawnOverWhite(*grouped, 2);
        QRgb middle = image.pixel(320, 60);
        EXPECT_GT(qBlue(middle), qRed(middle) + 150);
        EXPECT_TRUE(sameRgb(image.pixel(20, 60), rgbOf(ui::palette::cellBorder)));
        EXPECT_TRUE(sameRgb(image.pixel(20, 20), rgbOf(ui::palette::groupedBackground)));
        EXPECT_TRUE(sameRgb(image.pixel(320, 120), qRgb(255, 255, 255))); // the next row is not selected
    }

    // Of five rows, the second selected in blue and the third held down in grey.
    RecordingTableSource middles({5});
    auto rows = table(middles, TableViewStyle::Grouped, 300);
    rows->cellForRowAtIndexPath({0, 3})->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    rows->cellForRowAtIndexPath({0, 3})->setHighlighted(true);
    rows->selectRowAtIndexPath({0, 2}, false);
    const QRgb expected[] = {qRgb(255, 255, 255), 0 /* blue: below */, rgbOf(ui::palette::selectionGray),
                             qRgb(255, 255, 255)};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        QImage image = probe::drawnOverWhite(*rows, 2);
        for (int row = 1; row <= 4; ++row) {
            QRgb middle = image.pixel(320, (10 + 44 * row + 22) * 2);
            if (row == 2)
                EXPECT_GT(qBlue(middle), qRed(middle) + 150);
            else
                EXPECT_TRUE(sameRgb(middle, expected[row - 1])) << row;
        }
    }
}

} // namespace
