#include "platform/ui/GraphicsContext.h"

#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/GraphicsBackend.h"

namespace ui {

QTransform toQTransform(const Transform& t)
{
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

Transform fromQTransform(const QTransform& t)
{
    return {float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy())};
}

QColor toQColor(Color color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

GraphicsContext::GraphicsContext(Backend& backend, float scale) : backend_(backend), scale_(scale) {}

GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::save()
{
    backend_.painter.save();
}

void GraphicsContext::restore()
{
    backend_.painter.restore();
}

void GraphicsContext::translate(float dx, float dy)
{
    backend_.painter.translate(dx, dy);
}

void GraphicsContext::scaleBy(float sx, float sy)
{
    backend_.painter.scale(sx, sy);
}

void GraphicsContext::concat(const Transform& transform)
{
    backend_.painter.setWorldTransform(toQTransform(transform), true);
}

Transform GraphicsContext::currentTransform() const
{
    return fromQTransform(backend_.painter.worldTransform());
}

void GraphicsContext::clipToRect(Rect rect)
{
    backend_.painter.setClipRect(QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()), Qt::IntersectClip);
}

Rect GraphicsContext::clipBoundingBox() const
{
    auto& painter = backend_.painter;
    QRectF box = painter.hasClipping() ? painter.clipBoundingRect()
                                       : painter.worldTransform().inverted().mapRect(QRectF(painter.viewport()));
    return {{float(box.x()), float(box.y())}, {float(box.width()), float(box.height())}};
}

void GraphicsContext::multiplyAlpha(float alpha)
{
    backend_.painter.setOpacity(backend_.painter.opacity() * alpha);
}

float GraphicsContext::alpha() const
{
    return float(backend_.painter.opacity());
}

void GraphicsContext::fillRect(Rect rect, Color color)
{
    if (color.a <= 0)
        return;
    backend_.painter.fillRect(QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()), toQColor(color));
}

void GraphicsContext::drawImage(const media::Image& image, Rect rect)
{
    if (image.pixelWidth() == 0 || rect.isEmpty())
        return;
    auto& painter = backend_.painter;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()), image.pixels().image);
    painter.restore();
}

} // namespace ui
