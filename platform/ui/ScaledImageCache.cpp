#include "platform/ui/ScaledImageCache.h"

#include "platform/media/AreaDownscale.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/GraphicsBackend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

namespace {

// Mirroring is refused too, since the device path takes a and d as positive scales.
bool isAxisAligned(const Transform& t)
{
    return std::abs(t.b) < 1e-5f && std::abs(t.c) < 1e-5f && t.a > 0 && t.d > 0;
}

// The stretch is in fractions of the picture, so covering 0 to 1 on both axes leaves no fixed
// edges.
bool isWhole(Rect stretch)
{
    return stretch.minX() <= 0 && stretch.minY() <= 0 && stretch.maxX() >= 1 && stretch.maxY() >= 1;
}

QImage inFastFormat(QImage image)
{
    const auto format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    return image;
}

// Shrinking averages the area under each pixel; anything else is smooth (bilinear) scaling.
QImage resized(const QImage& source, QSize target)
{
    if (source.size() == target)
        return source;
    // Both axes must shrink or stay: 200x100 to 100x150 takes the smooth path.
    if (target.width() <= source.width() && target.height() <= source.height())
        return media::areaDownscaled(source, target);
    return inFastFormat(source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Along one axis: where the picture's three parts (fixed, stretching, fixed) begin and end, in
// its pixels and in the target's units. The fixed parts keep fixedScale target units a pixel,
// shrinking together when the target is too short for both.
struct Slices {
    // Part i runs from entry i to entry i + 1, in both arrays.
    std::array<int, 4> source{};
    std::array<double, 4> target{};
};

// For 30 pixels stretching from 1/3 over 1/3, with fixedScale 2 and a target of 100, source is 0,
// 10, 20, 30 and target 0, 20, 80, 100. With a target of 30 the fixed parts need 40, so both
// shrink by 0.75 to 15 and the middle vanishes.
Slices slicesAlong(int sourceLength, float stretchStart, float stretchLength, double targetLength, double fixedScale)
{
    // The two fixed parts come out empty here, and forEachPart skips them.
    if (stretchStart <= 0 && stretchStart + stretchLength >= 1)
        return {{0, 0, sourceLength, sourceLength}, {0, 0, targetLength, targetLength}};
    int begin = std::clamp(int(std::lround(stretchStart * sourceLength)), 0, sourceLength);
    int end = std::clamp(int(std::lround((stretchStart + stretchLength) * sourceLength)), begin, sourceLength);
    // A stretch that rounds to nothing still needs one pixel to spread; at the far end it is the
    // last pixel, so 30 of 30 becomes 29 to 30.
    if (end == begin) {
        begin = std::min(begin, sourceLength - 1);
        end = begin + 1;
    }
    double before = begin * fixedScale;
    double after = (sourceLength - end) * fixedScale;
    if (before + after > targetLength) {
        const double shrink = targetLength / (before + after);
        before *= shrink;
        after *= shrink;
    }
    return {{0, begin, end, sourceLength}, {0, before, targetLength - after, targetLength}};
}

// The nine parts of a stretched picture as (source, target) rectangles, in a target space whose
// origin is the drawn rectangle's top left.
template <typename Visit>
void forEachPart(const QImage& source, QSizeF target, Rect stretch, double fixedScaleX, double fixedScaleY,
                 Visit visit)
{
    const Slices xs = slicesAlong(source.width(), stretch.minX(), stretch.width(), target.width(), fixedScaleX);
    const Slices ys = slicesAlong(source.height(), stretch.minY(), stretch.height(), target.height(), fixedScaleY);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // A QRect made from two points includes the second one, hence the - 1; QRectF below
            // does not. An empty part thus gets width or height 0.
            QRect from(QPoint(xs.source[column], ys.source[row]),
                       QPoint(xs.source[column + 1] - 1, ys.source[row + 1] - 1));
            QRectF to(QPointF(xs.target[column], ys.target[row]), QPointF(xs.target[column + 1], ys.target[row + 1]));
            if (from.width() > 0 && from.height() > 0 && to.width() > 0 && to.height() > 0)
                visit(from, to);
        }
    }
}

QImage stretchedCopy(const QImage& source, QSize target, Rect stretch, double fixedScaleX, double fixedScaleY)
{
    if (isWhole(stretch))
        return resized(source, target);
    QImage copy(target, source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    copy.fill(Qt::transparent);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    forEachPart(source, QSizeF(target), stretch, fixedScaleX, fixedScaleY, [&](QRect from, QRectF to) {
        // Whole pixels, so neighbouring parts meet without a seam.
        QRect pixels(QPoint(int(std::lround(to.left())), int(std::lround(to.top()))),
                     QPoint(int(std::lround(to.right())) - 1, int(std::lround(to.bottom())) - 1));
        // A thin part can round away: 2.6 to 2.9 starts and ends at 3.
        if (pixels.width() > 0 && pixels.height() > 0)
            painter.drawImage(pixels.topLeft(), resized(source.copy(from), pixels.size()));
    });
    painter.end();
    return copy;
}

void drawSmoothly(QPainter& painter, const QImage& image, QRectF target, QRectF source)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image, source);
    painter.restore();
}

// Straight from the source, part by part, in the painter's present space.
void drawFromSource(QPainter& painter, const QImage& source, QRectF target, Rect stretch, double fixedScaleX,
                    double fixedScaleY)
{
    forEachPart(source, target.size(), stretch, fixedScaleX, fixedScaleY, [&](QRect from, QRectF to) {
        drawSmoothly(painter, source, to.translated(target.topLeft()), QRectF(from));
    });
}

// The part of a rectangle in device pixels that the painter (with no transform) lets through.
QRect shownPart(const QPainter& painter, QRect rect)
{
    return painter.hasClipping() ? rect & painter.clipBoundingRect().toAlignedRect() : rect;
}

} // namespace

void ScaledImageCache::draw(GraphicsContext& context, const media::Image& image, Rect rect, Rect stretch)
{
    const QImage& source = image.pixels().image;
    if (source.isNull() || rect.isEmpty())
        return;
    auto& backend = context.backend();
    QPainter& painter = backend.painter;
    const Transform toDevice = context.currentTransform();
    if (!isAxisAligned(toDevice)) {
        drawFromSource(painter, source, QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()), stretch,
                       1 / image.scale(), 1 / image.scale());
        return;
    }
    const Rect device = toDevice.apply(rect);
    const QPoint topLeft(int(std::lround(device.minX())), int(std::lround(device.minY())));
    const QSize size(int(std::lround(device.maxX())) - topLeft.x(), int(std::lround(device.maxY())) - topLeft.y());
    if (size.isEmpty())
        return;
    const double fixedScaleX = toDevice.a / image.scale();
    const double fixedScaleY = toDevice.d / image.scale();
    if (isWhole(stretch) && size == source.size()) {
        blitPixels(painter, source, topLeft);
        copy_.reset();
        return;
    }
    if (double(size.width()) * size.height() > double(source.width()) * source.height()) {
        if (backend.liveFrame) {
            // In one go, which costs only the pixels shown; a level apart here and there from the
            // exact drawing, which follows once things stand still.
            painter.save();
            painter.resetTransform();
            drawFromSource(painter, source, QRectF(topLeft, size), stretch, fixedScaleX, fixedScaleY);
            backend.approximatePixels |= shownPart(painter, QRect(topLeft, size));
            painter.restore();
        } else {
            // Opaque when its parts fill the rectangle, which the whole picture does by itself.
            const bool opaque = !source.hasAlphaChannel() && isWhole(stretch);
            drawInFixedTiles(painter, QRect(topLeft, size), opaque, [&](QPainter& tilePainter) {
                drawFromSource(tilePainter, source, QRectF(QPointF(0, 0), QSizeF(size)), stretch, fixedScaleX,
                               fixedScaleY);
            });
        }
        copy_.reset();
        source_ = image;
        drewLargerThanSource_ = true;
        return;
    }
    const bool sameSource = source_ && source_->sharesPixelsWith(image);
    if (backend.liveFrame && sameSource && drewLargerThanSource_) {
        // Shrinking back below its own size while it moves (a pinch): drawn filtered from the
        // source, which costs only the pixels shown, and the copy is made once things stand still.
        painter.save();
        painter.resetTransform();
        drawFromSource(painter, source, QRectF(device.minX(), device.minY(), device.width(), device.height()), stretch,
                       fixedScaleX, fixedScaleY);
        painter.restore();
        backend.drewApproximately = true;
        return;
    }
    const bool copyFits = sameSource && copy_ && copyStretch_ == stretch && copy_->pixelWidth() == size.width()
                       && copy_->pixelHeight() == size.height()
                       && (isWhole(stretch) || (copyScaleX_ == toDevice.a && copyScaleY_ == toDevice.d));
    if (copyFits) {
        blitPixels(painter, copy_->pixels().image, topLeft);
        return;
    }
    if (backend.liveFrame && sameSource && copy_ && copyStretch_ == stretch) {
        painter.save();
        painter.resetTransform();
        drawSmoothly(painter, copy_->pixels().image, QRectF(topLeft, size), QRectF(copy_->pixels().image.rect()));
        painter.restore();
        backend.drewApproximately = true;
        return;
    }
    auto pixels = std::make_shared<media::Image::Pixels>();
    pixels->image = stretchedCopy(source, size, stretch, fixedScaleX, fixedScaleY);
    copy_.emplace(std::move(pixels), toDevice.a);
    source_ = image;
    drewLargerThanSource_ = false;
    copyStretch_ = stretch;
    copyScaleX_ = toDevice.a;
    copyScaleY_ = toDevice.d;
    blitPixels(painter, copy_->pixels().image, topLeft);
}

// The stretch and scales may stay, as they are not consulted without a copy.
void ScaledImageCache::clear()
{
    source_.reset();
    copy_.reset();
    drewLargerThanSource_ = false;
}

// Empty before the first copy, and again after a draw that dropped it by using the source directly
// at full size or larger.
std::optional<media::Image::PixelSize> ScaledImageCache::keptPixelSize() const
{
    if (!copy_)
        return std::nullopt;
    return copy_->pixelSize();
}

} // namespace ui
