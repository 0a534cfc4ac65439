/*
 * Carries out drawing calls on the QPainter held by the backend, converting the ui types to Qt's
 * on the way. Transform, clip and opacity live in the painter alone, so save and restore cover all
 * three. A picture takes one of three routes in drawImage: a plain blit when its pixels match the
 * device's, fixed tiles when it is scaled but upright in a still frame, and a direct draw
 * otherwise. The helpers that work in device pixels set the painter's transform to identity
 * meanwhile and put it back, while clip and opacity stay in force.
 */
#include "platform/ui/GraphicsContext.h"

#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/VisibleSpans.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ui {

QTransform toQTransform(const Transform& t)
{
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

// Narrows Qt's doubles to floats and keeps the six affine values; a perspective part would be
// lost.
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
    // True means combine: points go through the new transform first, then through the one already
    // set.
    backend_.painter.setWorldTransform(toQTransform(transform), true);
}

Transform GraphicsContext::currentTransform() const
{
    return fromQTransform(backend_.painter.worldTransform());
}

float GraphicsContext::hairlineWidth() const
{
    Transform toDevice = currentTransform();
    // The length of a user-space vertical unit step on the device, so under rotation it still
    // gives the scale. At two pixels per point the result is 0.5; a transform that flattens that
    // step to zero gives 1 instead of a division by zero.
    float pixelsPerPoint = std::hypot(toDevice.c, toDevice.d);
    return pixelsPerPoint > 0 ? 1 / pixelsPerPoint : 1;
}

void GraphicsContext::setTransform(const Transform& transform)
{
    backend_.painter.setWorldTransform(toQTransform(transform), false);
}

void GraphicsContext::clipToRect(Rect rect)
{
    // Intersecting can only narrow the clip; widening it again takes a restore.
    backend_.painter.setClipRect(QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()), Qt::IntersectClip);
}

Rect GraphicsContext::clipBoundingBox() const
{
    auto& painter = backend_.painter;
    // Without a clip the viewport is taken back through the inverse transform. Qt's inverse of a
    // transform that cannot be inverted is the identity, so the box is then in device pixels.
    QRectF box = painter.hasClipping() ? painter.clipBoundingRect()
                                       : painter.worldTransform().inverted().mapRect(QRectF(painter.viewport()));
    return {{float(box.x()), float(box.y())}, {float(box.width()), float(box.height())}};
}

void GraphicsContext::multiplyAlpha(float alpha)
{
    // Nested calls compound: 0.5 inside 0.5 draws at 0.25, until a restore brings the earlier
    // value back.
    backend_.painter.setOpacity(backend_.painter.opacity() * alpha);
}

void GraphicsContext::setAlpha(float alpha)
{
    backend_.painter.setOpacity(std::clamp(alpha, 0.0f, 1.0f));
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

namespace {
QPainterPath toQPainterPath(const Path& path)
{
    QPainterPath q;
    // Qt's default is the odd-even rule, which would leave holes where parts of the path running
    // the same way overlap.
    q.setFillRule(Qt::WindingFill);
    for (const auto& e : path.elements()) {
        switch (e.verb) {
        case Path::Verb::MoveTo: q.moveTo(e.point.x, e.point.y); break;
        case Path::Verb::LineTo: q.lineTo(e.point.x, e.point.y); break;
        case Path::Verb::CurveTo:
            q.cubicTo(e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.point.x, e.point.y);
            break;
        case Path::Verb::Close: q.closeSubpath(); break;
        }
    }
    return q;
}

QLinearGradient toQGradient(const LinearGradient& gradient)
{
    QLinearGradient q(gradient.start.x, gradient.start.y, gradient.end.x, gradient.end.y);
    // Qt ignores stops outside 0 to 1, hence the clamp. A later stop at the same position replaces
    // the earlier: of positions 1 and 1.2, the second's colour is the one kept at 1.
    for (const auto& stop : gradient.stops)
        q.setColorAt(std::clamp(stop.position, 0.0f, 1.0f), toQColor(stop.color));
    return q;
}

// Antialiasing on for one shape, as it was afterwards.
class Antialiased {
public:
    explicit Antialiased(QPainter& painter) : painter_(painter), was_(painter.testRenderHint(QPainter::Antialiasing))
    {
        painter_.setRenderHint(QPainter::Antialiasing, true);
    }
    ~Antialiased() { painter_.setRenderHint(QPainter::Antialiasing, was_); }
    Antialiased(const Antialiased&) = delete;
    Antialiased& operator=(const Antialiased&) = delete;

private:
    QPainter& painter_;
    bool was_;
};
} // namespace

void GraphicsContext::fillPath(const Path& path, Color color)
{
    if (color.a <= 0 || path.isEmpty())
        return;
    Antialiased on(backend_.painter);
    backend_.painter.fillPath(toQPainterPath(path), toQColor(color));
}

void GraphicsContext::fillPath(const Path& path, const LinearGradient& gradient)
{
    // Qt fills a gradient without stops from black to white, so one without stops must not reach
    // it.
    if (path.isEmpty() || gradient.stops.empty())
        return;
    Antialiased on(backend_.painter);
    backend_.painter.fillPath(toQPainterPath(path), QBrush(toQGradient(gradient)));
}

void GraphicsContext::strokePath(const Path& path, Color color, float lineWidth, bool round)
{
    // A pen of width 0 is a one-pixel line in Qt, not an invisible one, so it has to be turned
    // away here.
    if (color.a <= 0 || path.isEmpty() || lineWidth <= 0)
        return;
    Antialiased on(backend_.painter);
    QPen pen(toQColor(color), lineWidth, Qt::SolidLine, round ? Qt::RoundCap : Qt::FlatCap,
             round ? Qt::RoundJoin : Qt::MiterJoin);
    backend_.painter.strokePath(toQPainterPath(path), pen);
}

void GraphicsContext::clipToPath(const Path& path)
{
    backend_.painter.setClipPath(toQPainterPath(path), Qt::IntersectClip);
}

void GraphicsContext::fillHairline(Point from, float length, Color color)
{
    if (color.a <= 0 || length <= 0)
        return;
    auto& painter = backend_.painter;
    QTransform toDevice = painter.worldTransform();
    QPointF start = toDevice.map(QPointF(from.x, from.y));
    QPointF end = toDevice.map(QPointF(from.x + length, from.y));
    painter.save();
    painter.setWorldTransform(QTransform());
    // Both ends are rounded, not the length, so lines that share an end meet without a gap. At
    // scale 2, from (10.3, 5.2) with length 20 maps to x 20.6 to 60.6 at y 10.4, and fills x 21 to
    // 61 in row 10. A line shorter than a pixel can round to nothing.
    painter.fillRect(QRectF(std::round(start.x()), std::floor(start.y()), std::round(end.x()) - std::round(start.x()), 1),
                     toQColor(color));
    painter.restore();
}

namespace {
// A picture this close to its own pixel size on the device meets the pixels one to one.
constexpr double kPixelTolerance = 1.0 / 64;

// Below this many pixels looking for what shows costs more than blending it all.
constexpr int kSmallestSkippingPicture = 128 * 128;

// Pictures painted at another size than their pixels are painted in tiles of this many pixels.
constexpr int kTileWidth = 256;
constexpr int kTileHeight = 64;
} // namespace

// The raster engine copies rows (or blends them) only when the transform is at most a
// translation by whole pixels.
void blitPixels(QPainter& painter, const QImage& pixels, QPoint devicePosition)
{
    QTransform placed = painter.worldTransform();
    painter.setWorldTransform(QTransform());
    // Stays null for other formats and for pictures under 16384 pixels, such as 100 by 100, which
    // are then drawn whole. The row stride is passed in 32-bit pixels, hence the division by 4.
    std::shared_ptr<const VisibleSpans> spans;
    if (pixels.format() == QImage::Format_ARGB32_Premultiplied
        && pixels.width() * pixels.height() >= kSmallestSkippingPicture)
        spans = VisibleSpans::forPicture(pixels.cacheKey(), pixels.width(), pixels.height(),
                                         reinterpret_cast<const std::uint32_t*>(pixels.constBits()),
                                         pixels.bytesPerLine() / 4);
    if (!spans || spans->coversWhole()) {
        painter.drawImage(devicePosition, pixels);
    } else {
        // Each part is offset by its own place in the picture: with the picture at (30, 40), the
        // part at (5, 6) lands at (35, 46).
        for (const auto& part : spans->rects())
            painter.drawImage(devicePosition + QPoint(part.x, part.y), pixels,
                              QRect(part.x, part.y, part.width, part.height));
    }
    painter.setWorldTransform(placed);
}

void drawInFixedTiles(QPainter& painter, QRect target, bool opaque, const std::function<void(QPainter&)>& paint)
{
    QRect shown = target.intersected(QRect(0, 0, painter.device()->width(), painter.device()->height()));
    const QTransform placed = painter.worldTransform();
    painter.setWorldTransform(QTransform());
    // Qt reports the clip in user space, so this must come after the transform is reset for the
    // box to be in device pixels. Aligning rounds outwards, which keeps pixels the clip only
    // partly covers.
    if (painter.hasClipping())
        shown &= painter.clipBoundingRect().toAlignedRect();
    if (!shown.isEmpty()) {
        // Offsets from the target's corner, not the clip's, are what keep the grid fixed. Since
        // shown lies inside target they are never negative, and QRect's bottom right is the last
        // pixel itself, hence the inclusive loops. With target at x 100 and pixels 400 to 499
        // shown, the offsets 300 to 399 fall in column 1 alone.
        const QPoint first = shown.topLeft() - target.topLeft();
        const QPoint last = shown.bottomRight() - target.topLeft();
        // Opaque pictures cover every tile they are painted into: no transparent fill needed.
        QImage tile(kTileWidth, kTileHeight, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        for (int row = first.y() / kTileHeight; row <= last.y() / kTileHeight; ++row) {
            for (int column = first.x() / kTileWidth; column <= last.x() / kTileWidth; ++column) {
                // Cells at the right and bottom edges are cut to the target: at a width of 600,
                // column 2 starts at 512 and is 88 wide.
                const QRect cell(column * kTileWidth, row * kTileHeight,
                                 std::min(kTileWidth, target.width() - column * kTileWidth),
                                 std::min(kTileHeight, target.height() - row * kTileHeight));
                // One image serves all cells, so what the previous cell left would otherwise show
                // through this one's transparent parts.
                if (!opaque)
                    tile.fill(Qt::transparent);
                QPainter tilePainter(&tile);
                // Lets paint work in the target's coordinates for every cell; what falls outside
                // the tile is cut off.
                tilePainter.translate(-cell.x(), -cell.y());
                paint(tilePainter);
                // Painting must be finished before the tile is read by the draw below.
                tilePainter.end();
                // The outer painter's clip and opacity apply here, to the finished tile.
                painter.drawImage(target.topLeft() + cell.topLeft(), tile, QRect(QPoint(0, 0), cell.size()));
            }
        }
    }
    painter.setWorldTransform(placed);
}

void GraphicsContext::drawImage(const media::Image& image, Rect rect)
{
    if (image.pixelWidth() == 0 || rect.isEmpty())
        return;
    const QImage& pixels = image.pixels().image;
    auto& painter = backend_.painter;
    const QRectF target(rect.minX(), rect.minY(), rect.width(), rect.height());
    const QTransform toDevice = painter.worldTransform();
    const QRectF onDevice = toDevice.mapRect(target);
    // Rotated, sheared or mirrored pictures fail this test and take the direct draw at the end.
    const bool upright = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    // Sizes are compared in device pixels: a picture 100 pixels wide drawn 50 points wide at scale
    // 2 matches.
    const bool oneToOne = upright && std::abs(onDevice.width() - pixels.width()) < kPixelTolerance
                       && std::abs(onDevice.height() - pixels.height()) < kPixelTolerance;
    if (oneToOne) {
        // Snapped to the nearest pixel, moving or not, so it stays sharp (and drawing it is a copy).
        blitPixels(painter, pixels, QPoint(int(std::lround(onDevice.x())), int(std::lround(onDevice.y()))));
        return;
    }
    // Filtering is what makes a scaled picture expensive: a moving one goes without it for now.
    const bool smooth = !backend_.liveFrame;
    if (smooth && upright) {
        // Edges are rounded, not the size, so pictures that touch still touch: 10.4 to 30.7
        // becomes 10 to 31, and a neighbour starting at 30.7 starts at 31.
        const QPoint topLeft(int(std::lround(onDevice.left())), int(std::lround(onDevice.top())));
        const QSize size(int(std::lround(onDevice.right())) - topLeft.x(),
                         int(std::lround(onDevice.bottom())) - topLeft.y());
        if (size.isEmpty())
            return;
        drawInFixedTiles(painter, QRect(topLeft, size), !pixels.hasAlphaChannel(), [&](QPainter& tilePainter) {
            tilePainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            tilePainter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), pixels);
        });
        return;
    }
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(target, pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
    // Only unfiltered draws are noted for redrawing; the one-to-one copy above is the same in a
    // still frame.
    if (!smooth)
        backend_.approximatePixels |= onDevice.toAlignedRect();
}

} // namespace ui
