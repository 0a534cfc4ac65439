/*
 * Reads the context's current transform to find pixel sizes and positions, from which the two fill
 * helpers draw borders and lines one device pixel wide. Snapping uses only the scale and shift of
 * each axis, so it suits drawing that is not rotated.
 */
#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui {

float devicePixelSize(const GraphicsContext& context)
{
    const Transform toDevice = context.currentTransform();
    const float pixelsPerPoint = std::hypot(toDevice.a, toDevice.b);
    return pixelsPerPoint > 0 ? 1 / pixelsPerPoint : 1;
}

float snappedToDevicePixelX(const GraphicsContext& context, float x)
{
    const Transform toDevice = context.currentTransform();
    if (toDevice.a == 0)
        return x;
    // At scale 2 with no shift, x = 10.3 becomes 20.6, rounds to 21 and comes back as 10.5.
    return (std::round(toDevice.a * x + toDevice.tx) - toDevice.tx) / toDevice.a;
}

float snappedToDevicePixelY(const GraphicsContext& context, float y)
{
    const Transform toDevice = context.currentTransform();
    if (toDevice.d == 0)
        return y;
    return (std::round(toDevice.d * y + toDevice.ty) - toDevice.ty) / toDevice.d;
}

void fillRoundedRectWithBorder(GraphicsContext& context, Rect rect, float radius, Color border,
                               const LinearGradient& fill)
{
    if (rect.isEmpty())
        return;
    const float pixel = devicePixelSize(context);
    context.fillPath(Path::roundedRect(rect, radius), border);
    const Rect inner = rect.insetBy(pixel, pixel);
    // The radius shrinks by the same pixel, so that the border keeps its width round the corners.
    if (!inner.isEmpty())
        context.fillPath(Path::roundedRect(inner, std::max(0.0f, radius - pixel)), fill);
}

void fillVerticalHairline(GraphicsContext& context, float x, float top, float height, Color color)
{
    if (height <= 0)
        return;
    context.fillRect({{snappedToDevicePixelX(context, x), top}, {devicePixelSize(context), height}}, color);
}

} // namespace ui
