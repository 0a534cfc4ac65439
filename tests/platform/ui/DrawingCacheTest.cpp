#include "platform/media/ImagePixels.h"
#include "platform/ui/DrawingCache.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/SharedPictures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Color;
using ui::DrawingCache;
using ui::GraphicsContext;
using ui::Rect;

// How a draw came about: painted straight into the target, painted into a picture first, or
// copied from a picture without painting.
enum class Drawn { InPlace, IntoPicture, Copied };

class DrawingCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::SharedPictures::shared().purge();
        // As while things move: exact frames are the exception here.
        target_.context().backend().liveFrame = true;
    }
    void TearDown() override { ui::SharedPictures::shared().purge(); }

    // Draws a red box through the cache, at the target's scale times zoom.
    Drawn draw(DrawingCache& cache, Rect box, float zoom = 1)
    {
        GraphicsContext& context = target_.context();
        Drawn drawn = Drawn::Copied;
        context.save();
        context.scaleBy(zoom, zoom);
        cache.draw(context, box, [&](GraphicsContext& art, Rect area) {
            drawn = &art == &context ? Drawn::InPlace : Drawn::IntoPicture;
            art.fillRect(area, Color::red());
        });
        context.restore();
        return drawn;
    }

    ui::ImageContext target_{{100, 100}, true, 2};
};

// A pinch changes the scale every frame: painting a new picture each time would cost a copy
// for nothing. The picture comes once the scale holds still.
TEST_F(DrawingCacheTest, APictureIsKeptOnlyOnceTheSameScaleComesTwiceInARow)
{
    struct Frame {
        float zoom;
        Drawn expected;
    };
    const std::vector<Frame> frames = {
        {1, Drawn::InPlace},     {1, Drawn::IntoPicture}, {1, Drawn::Copied},
        {1.2f, Drawn::InPlace},  {1.4f, Drawn::InPlace},  {1.6f, Drawn::InPlace},
        {1.6f, Drawn::IntoPicture}, {1.6f, Drawn::Copied}, {1, Drawn::InPlace},
    };
    DrawingCache cache;
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(draw(cache, {{0, 0}, {20, 10}}, frames[i].zoom), frames[i].expected) << "frame " << i;

    cache.invalidate(); // the look changed, the scale did not: painted afresh at once
    EXPECT_EQ(draw(cache, {{0, 0}, {20, 10}}), Drawn::IntoPicture);
}

// Painted in place, a shape with alpha blends a level apart from its picture: an exact frame
// draws the picture even for a scale seen once, and a frame during movement that paints in place
// says where, for the exact frame after it.
TEST_F(DrawingCacheTest, AnExactFrameDrawsThePictureAndMovementSaysWhereItPaintedInPlace)
{
    auto& backend = target_.context().backend();
    DrawingCache cache;
    EXPECT_EQ(draw(cache, {{2, 3}, {20, 10}}, 1.5f), Drawn::InPlace);
    EXPECT_EQ(backend.approximatePixels, QRect(6, 9, 60, 30));

    backend.liveFrame = false;
    backend.approximatePixels = {};
    EXPECT_EQ(draw(cache, {{2, 3}, {20, 10}}, 1.25f), Drawn::IntoPicture);
    EXPECT_EQ(draw(cache, {{2, 3}, {20, 10}}, 1.25f), Drawn::Copied);
    EXPECT_TRUE(backend.approximatePixels.isEmpty());
}

// 10.3 points at scale 2 are 20.6 pixels: the picture is 21 whole pixels and is copied onto
// them as it is, even from a position between pixels; no edge is smeared by a stretch.
TEST_F(DrawingCacheTest, ThePictureIsWholeDevicePixelsAndLandsOnThemOneToOne)
{
    target_.context().fillRect({{0, 0}, {100, 100}}, Color::white());
    DrawingCache cache;
    const Rect box{{3.25f, 4}, {10.3f, 6.2f}};
    for (Drawn expected : {Drawn::InPlace, Drawn::IntoPicture, Drawn::Copied}) {
        target_.context().fillRect({{0, 0}, {100, 100}}, Color::white());
        ASSERT_EQ(draw(cache, box), expected);
    }
    QImage pixels = target_.image().pixels().image;
    int red = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            QRgb pixel = pixels.pixel(x, y);
            bool isRed = pixel == qRgb(255, 0, 0);
            ASSERT_TRUE(isRed || pixel == qRgb(255, 255, 255)) << x << "," << y << " " << std::hex << pixel;
            red += isRed ? 1 : 0;
        }
    }
    EXPECT_EQ(red, 21 * 12); // 6.2 points are 12.4 pixels: 12 of them
}

// Fifty middle rows of a grouped table look the same: they hold one picture between them.
TEST_F(DrawingCacheTest, CachesNamingTheSameLookShareOnePicture)
{
    const Rect row{{0, 0}, {30, 11}};
    DrawingCache first;
    first.setSharedLook("middle row");
    draw(first, row);
    ASSERT_EQ(draw(first, row), Drawn::IntoPicture);

    std::vector<DrawingCache> others(50);
    for (auto& cache : others) {
        cache.setSharedLook("middle row");
        EXPECT_EQ(draw(cache, row), Drawn::Copied);
    }
    EXPECT_EQ(ui::SharedPictures::shared().count(), 1u);

    struct Case {
        std::string name;
        std::string look;
        Rect box;
        float zoom;
    };
    const std::vector<Case> apart = {
        {"another look", "last row", row, 1},
        {"another size", "middle row", {{0, 0}, {31, 11}}, 1},
        {"another scale", "middle row", row, 1.5f},
        {"no shared look", "", row, 1},
    };
    for (const auto& test : apart) {
        DrawingCache cache;
        cache.setSharedLook(test.look);
        EXPECT_EQ(draw(cache, test.box, test.zoom), Drawn::InPlace) << test.name;
    }
}

} // namespace
