/*
 * Draws a block of text, centred vertically in a box, from a picture kept between calls. draw
 * takes the lines from layoutFor, which lays them out again when text, font or limits change and
 * then drops the picture too. The glyph outlines are rendered into a new image when colour,
 * alignment or scale differ from the kept one. Under a rotated, skewed, mirrored or unevenly
 * scaled transform, or when the image would be too large, the outlines are filled directly through
 * the painter instead.
 */
#include "platform/ui/TextPicture.h"

#include "platform/media/ImagePixels.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/FontFaceBackend.h"
#include "platform/ui/GraphicsBackend.h"

#include <cmath>

namespace ui {

namespace {

// Larger pictures (text under a huge zoom) are drawn from the outlines instead of being kept.
constexpr double kMaxPicturePixels = 2048.0 * 2048.0;

// In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when right aligned. A line
// wider than the box gets a negative start and sticks out on the left.
float lineStart(const TextLine& line, TextAlignment alignment, float boxWidth)
{
    switch (alignment) {
    case TextAlignment::Center: return (boxWidth - line.width) / 2;
    case TextAlignment::Right: return boxWidth - line.width;
    case TextAlignment::Left: break;
    }
    return 0;
}

// The outlines of every line, in units of 1 / scale points from the block's top left.
QPainterPath outlinesOf(const TextLayout& layout, TextAlignment alignment, float boxWidth, float scale)
{
    QPainterPath path;
    if (!layout.face())
        return path;
    const auto& backend = layout.face()->backend();
    const float em = layout.pointSize() * scale;
    for (std::size_t row = 0; row < layout.lines().size(); ++row) {
        const TextLine& line = layout.lines()[row];
        const float x = lineStart(line, alignment, boxWidth);
        const float baseline = layout.lineHeight() * float(row) + layout.ascent();
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            // At 12 points and scale 2 an outline is enlarged 24 times, and a glyph 5 points into
            // a line that starts at 10 lands at x 30.
            QTransform place(em, 0, 0, em, (x + line.offsets[i]) * scale, baseline * scale);
            path.addPath(place.map(backend.outline(line.glyphs[i])));
        }
    }
    return path;
}

// Only a translation and one positive scale keep device pixels on a grid the picture can match.
bool isEvenlyScaled(const Transform& t)
{
    // The tolerance between the two scales is relative: at 2 they may differ by less than 0.0002.
    // With a positive, a d that close is positive as well, which rules out mirroring.
    return std::abs(t.b) < 1e-5f && std::abs(t.c) < 1e-5f && t.a > 0 && std::abs(t.a - t.d) < 1e-4f * t.a;
}

void fillOutlines(QPainter& painter, const QPainterPath& path, Color color)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, toQColor(color));
}

void drawOutlinesInPlace(QPainter& painter, const TextLayout& layout, const TextPicture::Style& style,
                         float boxWidth, Point blockOrigin)
{
    painter.save();
    painter.translate(blockOrigin.x, blockOrigin.y);
    // Scale 1, because the painter's own transform still applies here.
    fillOutlines(painter, outlinesOf(layout, style.alignment, boxWidth, 1), style.color);
    painter.restore();
}

} // namespace

// The returned reference holds until a call with another key, or clear, replaces the layout.
const TextLayout& TextPicture::layoutFor(const std::string& text, const Style& style, float width)
{
    LayoutKey key{text, style.font, {width, style.maxLines, style.lineBreakMode}};
    if (!layout_ || layoutKey_ != key) {
        layout_.emplace(text, style.font, key.limits);
        layoutKey_ = std::move(key);
        // PictureKey has no text, font or width, so a picture of the old layout would still match
        // if it stayed.
        pictureKey_.reset();
        picture_.reset();
    }
    return *layout_;
}

void TextPicture::draw(GraphicsContext& context, const std::string& text, const Style& style, Rect box)
{
    if (text.empty() || style.color.a <= 0 || box.width() <= 0)
        return;
    const TextLayout& layout = layoutFor(text, style, box.width());
    if (layout.lines().empty())
        return;
    // Text taller than the box overflows equally at both ends: 30 points in a box of 20 start 5
    // above it.
    const Point blockOrigin{box.minX(), box.minY() + (box.height() - layout.size().height) / 2};
    QPainter& painter = context.backend().painter;
    const Transform toDevice = context.currentTransform();
    if (!isEvenlyScaled(toDevice)) {
        drawOutlinesInPlace(painter, layout, style, box.width(), blockOrigin);
        return;
    }
    const float scale = toDevice.a;
    PictureKey key{style.color, style.alignment, scale};
    if (!picture_ || pictureKey_ != key) {
        QPainterPath path = outlinesOf(layout, style.alignment, box.width(), scale);
        QRectF ink = path.boundingRect();
        // One pixel of margin for the antialiased edge.
        const int left = int(std::floor(ink.left())) - 1;
        const int top = int(std::floor(ink.top())) - 1;
        // Ink from 0.3 to 10.2 gives left -1 and width 13, one clear column on each side.
        const int width = int(std::ceil(ink.right())) + 1 - left;
        const int height = int(std::ceil(ink.bottom())) + 1 - top;
        // Text of spaces alone has no ink. The area is multiplied as double because the product
        // could overflow an int.
        if (ink.isEmpty() || double(width) * height > kMaxPicturePixels) {
            picture_.reset();
            pictureKey_.reset();
            drawOutlinesInPlace(painter, layout, style, box.width(), blockOrigin);
            return;
        }
        auto pixels = std::make_shared<media::Image::Pixels>();
        pixels->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it must be cleared before drawing.
        pixels->image.fill(Qt::transparent);
        QPainter drawing(&pixels->image);
        drawing.translate(-left, -top);
        fillOutlines(drawing, path, style.color);
        drawing.end();
        picture_.emplace(std::move(pixels), scale);
        pictureKey_ = key;
        // Kept relative to the block's origin, so the same picture serves when the box moves
        // without changing width.
        pictureOffsetX_ = left;
        pictureOffsetY_ = top;
    }
    // The block starts on a whole device pixel, so the kept picture lands 1:1 on the screen.
    const Point device = toDevice.apply(blockOrigin);
    // The picture is already in device pixels; under the current transform it would be scaled
    // twice.
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(int(std::lround(device.x)) + pictureOffsetX_, int(std::lround(device.y)) + pictureOffsetY_),
                      picture_->pixels().image);
    painter.restore();
}

void TextPicture::clear()
{
    layoutKey_.reset();
    layout_.reset();
    pictureKey_.reset();
    picture_.reset();
}

} // namespace ui
