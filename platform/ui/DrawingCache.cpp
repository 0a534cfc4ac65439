#include "platform/ui/DrawingCache.h"

#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/SharedPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {
// Beyond this many device pixels a copy costs more memory than painting saves.
constexpr float kMaximumPixels = 1024 * 1024;

bool isEvenlyScaled(const Transform& t)
{
    // Rotation, skew and flips fail here. The two scales are compared relatively: at 2 they may
    // differ by less than 0.0002.
    return std::abs(t.b) < 1e-5f && std::abs(t.c) < 1e-5f && t.a > 0 && std::abs(t.a - t.d) < 1e-4f * t.a;
}

int wholePixels(float points, float scale)
{
    // At least one pixel, so 0.2 points at scale 2, which rounds to 0, still gives a picture.
    return std::max(1, int(std::lround(points * scale)));
}
} // namespace

void DrawingCache::setSharedLook(std::string look)
{
    if (look == sharedLook_)
        return;
    sharedLook_ = std::move(look);
    picture_.reset();
}

void DrawingCache::draw(GraphicsContext& context, Rect box, const Paint& paint)
{
    if (box.isEmpty())
        return;
    const Transform toDevice = context.currentTransform();
    const float scale = toDevice.a;
    if (!isEvenlyScaled(toDevice) || box.width() * box.height() * scale * scale > kMaximumPixels) {
        picture_.reset();
        lastSeen_ = {};
        paintInPlace(context, box, paint);
        return;
    }
    const Fit fit = fitFor(box.size, scale);
    const bool steady = fit == lastSeen_;
    lastSeen_ = fit;
    if (!picture_ || pictureFit_ != fit) {
        if (!takeSharedPicture(fit)) {
            if (!steady && context.backend().liveFrame) {
                // Another size or scale than the last frame's while things move: it may well change
                // again. Painted in place, a shape blends apart from its picture by a level here and
                // there, so the exact frame after the movement draws it from the picture.
                picture_.reset();
                paintInPlace(context, box, paint);
                markApproximate(context, box);
                return;
            }
            paintPicture(fit, paint);
        }
    }
    const Size shown{float(fit.pixels.width) / scale, float(fit.pixels.height) / scale};
    context.drawImage(*picture_, {box.origin, shown});
}

DrawingCache::Fit DrawingCache::fitFor(Size size, float scale)
{
    return {{wholePixels(size.width, scale), wholePixels(size.height, scale)}, scale};
}

void DrawingCache::paintInPlace(GraphicsContext& context, Rect box, const Paint& paint)
{
    context.save();
    context.translate(box.minX(), box.minY());
    paint(context, {{0, 0}, box.size});
    context.restore();
}

void DrawingCache::markApproximate(GraphicsContext& context, Rect box)
{
    auto& backend = context.backend();
    const QTransform toDevice = backend.painter.worldTransform();
    QRect pixels = toDevice.mapRect(QRectF(box.minX(), box.minY(), box.width(), box.height())).toAlignedRect();
    if (backend.painter.hasClipping())
        pixels &= toDevice.mapRect(backend.painter.clipBoundingRect()).toAlignedRect();
    backend.approximatePixels |= pixels;
}

bool DrawingCache::takeSharedPicture(const Fit& fit)
{
    if (sharedLook_.empty())
        return false;
    auto found = SharedPictures::shared().find({sharedLook_, fit.pixels, fit.scale});
    if (!found)
        return false;
    picture_ = std::move(found);
    pictureFit_ = fit;
    return true;
}

// In the points that make up the whole pixels, so that the shape fills the picture exactly.
void DrawingCache::paintPicture(const Fit& fit, const Paint& paint)
{
    const Size size{float(fit.pixels.width) / fit.scale, float(fit.pixels.height) / fit.scale};
    ImageContext art(size, false, fit.scale);
    paint(art.context(), {{0, 0}, size});
    picture_ = art.image();
    pictureFit_ = fit;
    if (!sharedLook_.empty())
        SharedPictures::shared().keep({sharedLook_, fit.pixels, fit.scale}, *picture_);
}

} // namespace ui
