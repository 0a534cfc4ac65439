#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "tests/platform/ui/ScreenFixture.h"
#include "tests/support/TestPictures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using ui::Color;
using ui::Rect;
using ui::View;

namespace {

media::Image gradientPicture(int width, int height, bool withAlpha, float scale)
{
    auto picture = media::Image::fromData(testsupport::pngBytes(width, height, withAlpha), scale);
    EXPECT_TRUE(picture);
    return picture.value_or(media::Image());
}

std::shared_ptr<ui::ImageView> imageView(media::Image picture, Rect frame,
                                         Rect stretch = ui::ScaledImageCache::wholePicture())
{
    auto view = std::make_shared<ui::ImageView>(std::move(picture));
    view->setFrame(frame);
    view->setContentStretch(stretch);
    return view;
}

// How many pixels differ, and where the first one is.
std::string differences(const QImage& drawn, const QImage& expected)
{
    if (drawn.size() != expected.size())
        return "another size";
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == expected.pixel(x, y))
                continue;
            if (count++ == 0)
                first << " first at (" << x << ", " << y << "): " << std::hex << drawn.pixel(x, y) << " against "
                      << expected.pixel(x, y);
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ;" + first.str();
}

class ExactRedrawTest : public probe::ScreenFixture {};

} // namespace

// The window shows only what changed while a screenshot draws everything: a picture drawn at
// another size than its pixels, or a shape kept as a picture, must come out the same whatever part
// of it a frame draws.
TEST_F(ExactRedrawTest, PartialRedrawsGiveThePixelsOfTheWholeDrawing)
{
    // A bar stretched from a narrow strip, a button's background stretched from its middle, a photo
    // shrunk, and pictures drawn larger and smaller straight through the context.
    window_->addSubview(imageView(gradientPicture(6, 44, false, 2), {{0, 20}, {320, 44}}));
    window_->addSubview(
        imageView(gradientPicture(30, 30, true, 2), {{10, 26}, {61, 32}}, {{0.4f, 0.4f}, {0.2f, 0.2f}}));
    window_->addSubview(imageView(gradientPicture(700, 500, false, 1), {{20, 100}, {200, 140}}));
    window_->addSubview(std::make_shared<probe::PictureView>(Rect{{230, 100}, {70, 50}}, gradientPicture(20, 20, true, 1)));
    window_->addSubview(std::make_shared<probe::PictureView>(Rect{{230, 170}, {60, 60}}, gradientPicture(300, 300, false, 1)));
    // A translucent bar over the picture bar, and an opaque one below everything else: shapes
    // painted into a kept picture once their size is steady, in place before.
    auto translucentBar = std::make_shared<ui::NavigationBar>(Rect{{0, 20}, {320, 44}});
    translucentBar->setBarStyle(ui::BarStyle::BlackTranslucent);
    window_->addSubview(translucentBar);
    window_->addSubview(std::make_shared<ui::NavigationBar>(Rect{{0, 436}, {320, 44}}));
    // Opaque in front: rectangles across it are drawn in pieces around it.
    auto cover = std::make_shared<View>(Rect{{100, 10}, {60, 300}});
    cover->setBackgroundColor(Color::green());
    window_->addSubview(cover);

    const QImage whole = renderer_.renderAll(clock_->now()).pixels().image;

    const Rect regions[] = {
        {{0, 20}, {320, 44}},     // the bar, split around the cover
        {{1.5f, 40}, {7, 3}},     // odd edges, snapped to pixels
        {{123, 21}, {0.5f, 30}},  // one pixel wide, on the cover
        {{245, 20}, {75, 1}},     // the bar's top row at its right end
        {{60, 20}, {150, 44}},    // split: the cover and the bands either side
        {{90, 15}, {80, 60}},
        {{0, 60}, {320, 2}},
        {{11.5f, 27}, {13, 29.5f}}, // the button's corner and stretched middle
        {{40, 30}, {3, 3}},
        {{231, 101}, {33, 17}},   // the picture drawn larger
        {{267.5f, 120}, {20, 40}},
        {{241, 185}, {9, 31}},    // the picture drawn smaller
        {{25, 110}, {100, 100}},  // the shrunk photo, beside the cover
        {{0, 440}, {320, 40}},    // the opaque bar
        {{1, 437}, {37, 1}},
    };
    for (const auto& region : regions) {
        window_->invalidateRect(region);
        EXPECT_FALSE(renderer_.renderFrame(clock_->now()).isEmpty());
        EXPECT_FALSE(renderer_.wantsAnotherFrame());
        EXPECT_EQ(differences(screenPixels(), whole), "")
            << "after redrawing " << region.minX() << ", " << region.minY() << " " << region.width() << " x "
            << region.height();
        // Everything drawn again, so that each region starts from the whole drawing and the next
        // frame is not taken for movement.
        renderer_.renderAll(clock_->now());
    }
}

// Resized frame after frame by hand, a bar is painted in place and a stretched picture drawn in one
// go; the first frame after the changes stop leaves the pixels a whole drawing gives.
TEST_F(ExactRedrawTest, WhatMovementDrewApproximatelyIsDrawnExactlyOnceItStops)
{
    auto stretched = imageView(gradientPicture(6, 44, false, 2), {{0, 20}, {200, 44}});
    window_->addSubview(stretched);
    auto bar = std::make_shared<ui::NavigationBar>(Rect{{0, 20}, {200, 44}});
    bar->setBarStyle(ui::BarStyle::BlackTranslucent);
    window_->addSubview(bar);
    renderer_.renderFrame(clock_->now());

    for (float width : {210.0f, 240.5f, 280.0f, 300.0f}) {
        stretched->setFrame({{0, 20}, {width, 44}});
        bar->setFrame({{0, 20}, {width, 44}});
        renderer_.renderFrame(clock_->now());
    }
    EXPECT_TRUE(renderer_.wantsAnotherFrame());
    renderer_.renderFrame(clock_->now());
    EXPECT_FALSE(renderer_.wantsAnotherFrame());
    const QImage shown = screenPixels();
    EXPECT_EQ(differences(shown, renderer_.renderAll(clock_->now()).pixels().image), "");
}
