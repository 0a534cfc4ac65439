/*
 * Paints into an in-memory picture through a QPainter on a QImage, which callers reach as an
 * ordinary GraphicsContext in points. Image, painter, backend and context are built in that order
 * because each refers to the one before it. A reference from context() is valid only while the
 * ImageContext lives.
 */
#include "platform/ui/ImageContext.h"

#include "platform/media/ImagePixels.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace ui {

struct ImageContext::State {
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<GraphicsContext::Backend> backend;
    std::unique_ptr<GraphicsContext> context;
    float scale = 1;
};

ImageContext::ImageContext(Size pointSize, bool opaque, float scale) : state_(std::make_unique<State>())
{
    if (scale <= 0)
        scale = Screen::mainScreen().scale();
    state_->scale = scale;
    // Rounded to whole pixels: 10.3 points at scale 2 make 20.6, so 21 pixels.
    int width = std::max(0, int(std::lround(pointSize.width * scale)));
    int height = std::max(0, int(std::lround(pointSize.height * scale)));
    // A QImage without pixels is null and cannot be painted on, so an empty size still gets one
    // pixel.
    state_->image = QImage(std::max(width, 1), std::max(height, 1),
                           opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    state_->image.fill(opaque ? Qt::black : Qt::transparent);
    state_->painter = std::make_unique<QPainter>(&state_->image);
    state_->painter->scale(scale, scale);
    state_->backend = std::make_unique<GraphicsContext::Backend>(*state_->painter);
    state_->context = std::make_unique<GraphicsContext>(*state_->backend, scale);
}

ImageContext::~ImageContext()
{
    state_->context.reset();
    state_->painter->end();
}

GraphicsContext& ImageContext::context()
{
    return *state_->context;
}

media::Image ImageContext::image()
{
    auto pixels = std::make_shared<media::Image::Pixels>();
    // A deep copy, so later drawing leaves pictures already handed out unchanged.
    pixels->image = state_->image.copy();
    return media::Image(std::move(pixels), state_->scale);
}

} // namespace ui
