#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui {

Color blendedColor(Color from, Color to, float amount)
{
    const float t = std::clamp(amount, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

Color withAlpha(Color color, float alpha)
{
    color.a *= alpha;
    return color;
}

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
