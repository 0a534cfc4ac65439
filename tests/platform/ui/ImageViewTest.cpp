/*
 * Checks image views from their geometry down to the pixels they draw, along with the cache that
 * keeps a scaled copy of a picture. Pictures are built in memory with the probe helpers, drawn
 * over white at scale 2, and single pixels are read back at the places where a mode or stretch
 * changes the result. Expected positions are therefore in pixels, twice the view's points.
 */
#include "platform/media/Image.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScaledImageCache.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/DrawingProbe.h"

#include <gtest/gtest.h>

#include <memory>

using media::Image;
using ui::ContentMode;
using ui::ImageView;
using ui::Rect;

namespace {

// QRgb holds alpha in its top byte, so the values need ff there to equal the opaque pixels read
// back.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kWhite = 0xffffffff;

TEST(ImageViewTest, ItsPictureSetsTheFrameAndTouchesPassThrough)
{
    // 30 x 20 pixels at scale 2 make a frame of 15 x 10 points.
    ImageView view(probe::filledPicture(30, 20, Qt::red, 2));
    EXPECT_EQ(view.frame(), (Rect{{0, 0}, {15, 10}}));
    EXPECT_EQ(view.contentMode(), ContentMode::ScaleToFill);
    EXPECT_EQ(view.contentStretch(), (Rect{{0, 0}, {1, 1}}));
    EXPECT_FALSE(view.isUserInteractionEnabled());
}

TEST(ImageViewTest, AnOpaquePictureCoversWhereItIsDrawn)
{
    // RGB32 has no alpha channel. The picture set later in this test is just as red but comes from
    // a format with alpha, and that is enough for the view not to claim it covers anything.
    QImage opaque(40, 20, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    ImageView view(Rect{{0, 0}, {40, 40}});
    view.setImage(probe::pictureOf(opaque));
    EXPECT_TRUE(view.coversOpaquely(view.bounds()));
    // Fitted into 40 x 40, the 40 x 20 picture occupies rows 10 to 30, so the view covers that
    // band but not its full bounds.
    view.setContentMode(ContentMode::ScaleAspectFit);
    EXPECT_FALSE(view.coversOpaquely(view.bounds()));
    EXPECT_TRUE(view.coversOpaquely({{0, 10}, {40, 20}}));
    view.setImage(probe::filledPicture(40, 20, Qt::red));
    EXPECT_FALSE(view.coversOpaquely({{0, 10}, {40, 20}}));
}

TEST(ImageViewTest, ImageViewsAndLabelsLetTouchesThroughToTheViewBelow)
{
    auto window = std::make_shared<ui::Window>(Rect{{0, 0}, {320, 480}});
    auto below = std::make_shared<ui::View>(Rect{{0, 0}, {200, 200}});
    auto picture = std::make_shared<ImageView>(probe::filledPicture(100, 100, Qt::red));
    auto label = std::make_shared<ui::Label>(Rect{{100, 100}, {100, 30}});
    // Taken before the move below, which leaves the shared pointer empty.
    ui::View* belowView = below.get();
    window->addSubview(std::move(below));
    window->addSubview(picture);
    window->addSubview(label);
    EXPECT_EQ(window->hitTest({50, 50}, nullptr), belowView);
    EXPECT_EQ(window->hitTest({150, 110}, nullptr), belowView);
    picture->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({50, 50}, nullptr), picture.get());
}

TEST(ImageViewTest, ContentModesPlaceThePicture)
{
    // A wide red picture (16 x 8 points) in a square view at scale 2 (40 x 40 pixels).
    ImageView view(Rect{{0, 0}, {20, 20}});
    view.setImage(probe::filledPicture(16, 8, Qt::red));
    struct Case {
        ContentMode mode;
        QRgb topMiddle; // above where a fitted picture starts
        QRgb centre;
        QRgb edge;      // the left edge's middle
    };
    // Fitted, the picture is 20 x 10 points and leaves white above and below. Centred, it keeps
    // its 16 x 8 points and starts at (2, 6), so the left edge stays white as well. The two
    // filling modes leave no white at the points sampled.
    for (Case c : {Case{ContentMode::ScaleToFill, kRed, kRed, kRed}, Case{ContentMode::ScaleAspectFit, kWhite, kRed, kRed},
                   Case{ContentMode::ScaleAspectFill, kRed, kRed, kRed}, Case{ContentMode::Center, kWhite, kRed, kWhite}}) {
        view.setContentMode(c.mode);
        QImage pixels = probe::drawnOverWhite(view);
        EXPECT_EQ(pixels.pixel(20, 4), c.topMiddle) << int(c.mode);
        EXPECT_EQ(pixels.pixel(20, 20), c.centre) << int(c.mode);
        EXPECT_EQ(pixels.pixel(0, 20), c.edge) << int(c.mode);
    }
    view.setContentMode(ContentMode::ScaleAspectFit);
    EXPECT_EQ(view.imageRect(), (Rect{{0, 5}, {20, 10}}));
    QImage fitted = probe::drawnOverWhite(view);
    // The fitted picture spans points 5 to 15, which are pixel rows 10 to 29; the rows just
    // outside must be untouched white.
    EXPECT_EQ(fitted.pixel(20, 9), kWhite);
    EXPECT_EQ(fitted.pixel(20, 10), kRed);
    EXPECT_EQ(fitted.pixel(20, 29), kRed);
    EXPECT_EQ(fitted.pixel(20, 30), kWhite);
}

// 40 x 40 pixels at scale 2: 8 x 8 corners in four colours, grey elsewhere.
Image cornerPicture()
{
    QImage pixels(40, 40, QImage::Format_ARGB32);
    pixels.fill(Qt::gray);
    const QColor corners[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The index adds 1 for the right side and 2 for the bottom: top right is green, bottom
            // left blue, bottom right yellow.
            if ((x < 8 || x >= 32) && (y < 8 || y >= 32))
                pixels.setPixelColor(x, y, corners[(x >= 32 ? 1 : 0) + (y >= 32 ? 2 : 0)]);
        }
    }
    return probe::pictureOf(pixels, 2);
}

TEST(ImageViewTest, ContentStretchKeepsCornersAndStretchesTheMiddle)
{
    const QRgb grey = QColor(Qt::gray).rgb();
    struct Case {
        ui::Size size;
        Rect stretch;
    };
    // Fewer pixels than the picture (drawn from a kept copy) and more (from the picture itself);
    // the middle half, and the one middle row and column.
    for (Case c : {Case{{30, 10}, {{0.25f, 0.25f}, {0.5f, 0.5f}}}, Case{{45, 30}, {{0.5f, 0.5f}, {0, 0}}}}) {
        const ui::Size size = c.size;
        ImageView view(Rect{{0, 0}, size});
        view.setImage(cornerPicture());
        view.setContentStretch(c.stretch);
        QImage pixels = probe::drawnOverWhite(view);
        // Last pixel indices, so the right-hand corner covers right - 7 to right, and right - 8 is
        // already grey.
        const int right = pixels.width() - 1;
        const int bottom = pixels.height() - 1;
        // Corners keep their 8 x 8 pixels exactly.
        EXPECT_EQ(pixels.pixel(0, 0), QColor(Qt::red).rgb()) << size.width;
        EXPECT_EQ(pixels.pixel(7, 7), QColor(Qt::red).rgb()) << size.width;
        EXPECT_EQ(pixels.pixel(8, 7), grey) << size.width;
        EXPECT_EQ(pixels.pixel(7, 8), grey) << size.width;
        EXPECT_EQ(pixels.pixel(right - 7, 0), QColor(Qt::green).rgb()) << size.width;
        EXPECT_EQ(pixels.pixel(right - 8, 0), grey) << size.width;
        EXPECT_EQ(pixels.pixel(0, bottom - 7), QColor(Qt::blue).rgb()) << size.width;
        EXPECT_EQ(pixels.pixel(right, bottom), QColor(Qt::yellow).rgb()) << size.width;
        // The middle row and column stretch between them.
        EXPECT_EQ(pixels.pixel(right / 2, 0), grey) << size.width;
        EXPECT_EQ(pixels.pixel(0, bottom / 2), grey) << size.width;
        EXPECT_EQ(pixels.pixel(right / 2, bottom / 2), grey) << size.width;

        // Without the stretch the corners grow with the picture.
        view.setContentStretch({{0, 0}, {1, 1}});
        // Pixel 9 lies just past an unscaled corner. Scaled with the picture, the red corner is 12
        // x 4 pixels in the first size and 18 x 12 in the second, so it reaches (9, 1).
        EXPECT_NE(probe::drawnOverWhite(view).pixel(9, 1), grey) << size.width;
    }
}

TEST(ImageViewTest, TheCopyIsKeptAtTheDrawnPixelSizeAndNeverLargerThanThePicture)
{
    const Image photo = probe::filledPicture(100, 80, Qt::red);
    ui::ScaledImageCache cache;
    // Each call draws into a new context but through the same cache, so what one call keeps
    // decides how the next one draws. The result tells whether the draw was approximate.
    auto drawAt = [&](ui::Size points, bool live) {
        ui::ImageContext picture(points, true, 2);
        picture.context().backend().liveFrame = live;
        cache.draw(picture.context(), photo, {{0, 0}, points});
        return picture.context().backend().drewApproximately;
    };
    EXPECT_FALSE(drawAt({25, 20}, false));
    EXPECT_EQ(cache.keptPixelSize(), (Image::PixelSize{50, 40}));
    // While sizes move, the copy at hand is drawn scaled and the exact one waits.
    EXPECT_TRUE(drawAt({30, 24}, true));
    EXPECT_EQ(cache.keptPixelSize(), (Image::PixelSize{50, 40}));
    EXPECT_FALSE(drawAt({30, 24}, false));
    EXPECT_EQ(cache.keptPixelSize(), (Image::PixelSize{60, 48}));
    // Past its own pixels the picture is drawn from the source, with nothing kept.
    EXPECT_FALSE(drawAt({100, 80}, false));
    // 100 x 80 points are 200 x 160 pixels, more than the source has, so the earlier 60 x 48 copy
    // is dropped too.
    EXPECT_FALSE(cache.keptPixelSize().has_value());
}

} // namespace
