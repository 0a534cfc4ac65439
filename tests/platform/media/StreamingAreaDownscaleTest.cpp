#include "platform/media/StreamingAreaDownscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using media::StreamingAreaDownscale;

namespace {

// Noise, so a source row summed into the wrong target row, twice or not at all shows at once.
QImage noise(QSize size)
{
    std::mt19937 random(7);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

// The exact area average of one channel under target pixel (tx, ty), in floating point.
double boxAverage(const QImage& source, QSize target, int tx, int ty, int shift)
{
    const double sx = double(source.width()) / target.width(), sy = double(source.height()) / target.height();
    double sum = 0;
    for (int y = int(ty * sy); y < source.height() && y < (ty + 1) * sy; ++y) {
        const double rowShare = std::min<double>(y + 1, (ty + 1) * sy) - std::max<double>(y, ty * sy);
        for (int x = int(tx * sx); x < source.width() && x < (tx + 1) * sx; ++x) {
            const double share = rowShare * (std::min<double>(x + 1, (tx + 1) * sx) - std::max<double>(x, tx * sx));
            sum += share * ((source.pixel(x, y) >> shift) & 0xff);
        }
    }
    return sum / (sx * sy);
}

QImage streamed(const QImage& source, QSize target)
{
    StreamingAreaDownscale filter(source.size(), target, source.format());
    EXPECT_FALSE(filter.isNull());
    for (int y = 0; y < source.height(); ++y) {
        EXPECT_TRUE(filter.takeResult().isNull()) << "no result before the last row";
        filter.addRow(source.constScanLine(y));
    }
    return filter.takeResult();
}

} // namespace

TEST(StreamingAreaDownscale, AveragesTheAreaUnderEachTargetPixel)
{
    // Ratios just above one (every source row straddles two target rows), whole ratios, one
    // pixel wide or high, one axis kept, and a single target pixel.
    const std::vector<std::pair<QSize, QSize>> cases = {
        {{37, 29}, {30, 25}}, {{40, 30}, {20, 10}}, {{1, 50}, {1, 19}}, {{50, 1}, {21, 1}},
        {{24, 31}, {24, 7}},  {{9, 9}, {1, 1}},     {{241, 361}, {200, 300}},
    };
    for (const auto& [sourceSize, target] : cases) {
        SCOPED_TRACE(testing::Message() << sourceSize.width() << "x" << sourceSize.height() << " to "
                                        << target.width() << "x" << target.height());
        const QImage source = noise(sourceSize);
        const QImage result = streamed(source, target);
        ASSERT_EQ(result.size(), target);
        int worst = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, int(std::lround(std::abs(((result.pixel(x, y) >> shift) & 0xff) -
                                                                     boxAverage(source, target, x, y, shift)))));
        // Weights in 128ths put noise a few levels off; a row missed or added twice is off by tens.
        EXPECT_LE(worst, 8);
    }
}

TEST(StreamingAreaDownscale, CopiesAPictureAlreadyAtTheTarget)
{
    const QImage source = noise({13, 5});
    EXPECT_EQ(streamed(source, source.size()), source);
}

TEST(StreamingAreaDownscale, RefusesToEnlargeOrToMakeNothing)
{
    EXPECT_TRUE(StreamingAreaDownscale({10, 10}, {11, 5}, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(StreamingAreaDownscale({10, 10}, {5, 0}, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(StreamingAreaDownscale({10, 10}, {5, 5}, QImage::Format_RGB888).isNull()) << "4 bytes a pixel only";
}
