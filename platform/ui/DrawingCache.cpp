#include "platform/ui/DrawingCache.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageContext.h"

#include <cmath>

namespace ui {

namespace {
// Beyond this many device pixels a copy costs more memory than painting saves.
constexpr float kMaximumPixels = 1024 * 1024;

bool isEvenlyScaled(const Transform& t)
{
    return std::abs(t.b) < 1e-5f && std::abs(t.c) < 1e-5f && t.a > 0 && std::abs(t.a - t.d) < 1e-4f * t.a;
}
} // namespace

void DrawingCache::draw(GraphicsContext& context, Rect box, const Paint& paint)
{
    if (box.isEmpty())
        return;
    const Transform toDevice = context.currentTransform();
    const float scale = toDevice.a;
    if (!isEvenlyScaled(toDevice) || box.width() * box.height() * scale * scale > kMaximumPixels) {
        picture_.reset();
        context.save();
        context.translate(box.minX(), box.minY());
        paint(context, {{0, 0}, box.size});
        context.restore();
        return;
    }
    if (!picture_ || size_ != box.size || scale_ != scale) {
        ImageContext art(box.size, false, scale);
        paint(art.context(), {{0, 0}, box.size});
        picture_ = art.image();
        size_ = box.size;
        scale_ = scale;
    }
    context.drawImage(*picture_, box);
}

} // namespace ui
