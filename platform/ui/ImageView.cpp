/*
 * Shows an optional picture, placed in the view's bounds by the content mode and drawn through a
 * cache of its scaled copy. One placement calculation serves drawing, the public image rectangle
 * and the opacity test, so the three agree on where the picture lies. Setters that change nothing
 * return early; the others ask for a redraw, and a new picture also asks the parent for layout.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace ui {

namespace {

bool samePicture(const std::optional<media::Image>& a, const std::optional<media::Image>& b)
{
    // Two missing pictures count as the same; one missing and one present do not.
    if (!a || !b)
        return !a && !b;
    return a->sharesPixelsWith(*b);
}

Rect placed(Size size, Rect bounds, float across, float down)
{
    // The fractions share out the spare room: a picture 40 wide in bounds 100 wide, with across
    // 0.5, starts 30 from the left edge. When the picture is larger, the spare room is negative
    // and it overhangs the bounds.
    return {{bounds.minX() + (bounds.width() - size.width) * across, bounds.minY() + (bounds.height() - size.height) * down},
            size};
}

Rect contentRect(ContentMode mode, Size picture, Rect bounds)
{
    // Also keeps the aspect modes below from dividing by zero.
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const float across = bounds.width() / picture.width;
        const float down = bounds.height() / picture.height;
        // A 200 by 100 picture in 100 by 100 bounds gives ratios 0.5 and 1. Fit takes 0.5 and
        // draws 100 by 50; fill takes 1 and overhangs by 50 on the left and right.
        const float factor = mode == ContentMode::ScaleAspectFit ? std::min(across, down) : std::max(across, down);
        return placed({picture.width * factor, picture.height * factor}, bounds, 0.5f, 0.5f);
    }
    case ContentMode::Center: return placed(picture, bounds, 0.5f, 0.5f);
    case ContentMode::Top: return placed(picture, bounds, 0.5f, 0);
    case ContentMode::Bottom: return placed(picture, bounds, 0.5f, 1);
    case ContentMode::Left: return placed(picture, bounds, 0, 0.5f);
    case ContentMode::Right: return placed(picture, bounds, 1, 0.5f);
    case ContentMode::TopLeft: return placed(picture, bounds, 0, 0);
    case ContentMode::TopRight: return placed(picture, bounds, 1, 0);
    case ContentMode::BottomLeft: return placed(picture, bounds, 0, 1);
    case ContentMode::BottomRight: return placed(picture, bounds, 1, 1);
    }
    return bounds;
}

} // namespace

ImageView::ImageView(Rect frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const media::Image& image) : ImageView(Rect{{0, 0}, {image.width(), image.height()}})
{
    image_ = image;
}

void ImageView::setImage(std::optional<media::Image> image)
{
    if (samePicture(image_, image))
        return;
    image_ = std::move(image);
    // Without a picture draw() returns before it reaches the cache, so the copy is released here.
    if (!image_)
        cache_.clear();
    setNeedsDisplay();
    // The parent may size or place the view by its picture (a table cell's image).
    if (View* parent = superview())
        parent->setNeedsLayout();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (mode == contentMode_)
        return;
    contentMode_ = mode;
    setNeedsDisplay();
}

void ImageView::setContentStretch(Rect stretch)
{
    if (stretch == contentStretch_)
        return;
    contentStretch_ = stretch;
    setNeedsDisplay();
}

Rect ImageView::imageRect() const
{
    return imageRectIn(bounds());
}

Rect ImageView::imageRectIn(Rect area) const
{
    if (!image_)
        return {};
    return contentRect(contentMode_, {image_->width(), image_->height()}, area);
}

void ImageView::draw(GraphicsContext& context)
{
    if (!image_)
        return;
    // The stretch region matters only in the modes that fill the bounds; elsewhere the picture is
    // scaled as a whole.
    const bool fills = contentMode_ == ContentMode::ScaleToFill || contentMode_ == ContentMode::Redraw;
    // The bounds as drawn now, so that a picture follows its view through an animation.
    cache_.draw(context, *image_, imageRectIn(presentation().bounds),
                fills ? contentStretch_ : ScaledImageCache::wholePicture());
}

bool ImageView::coversOpaquely(Rect rect) const
{
    if (View::coversOpaquely(rect))
        return true;
    if (!image_ || image_->hasAlpha() || rect.isEmpty())
        return false;
    // The same animated bounds that draw() uses, so the answer holds for what is on screen in
    // mid-animation.
    const Rect drawn = imageRectIn(presentation().bounds);
    return drawn.minX() <= rect.minX() && drawn.minY() <= rect.minY() && drawn.maxX() >= rect.maxX()
        && drawn.maxY() >= rect.maxY();
}

Size ImageView::sizeThatFits(Size) const
{
    return image_ ? Size{image_->width(), image_->height()} : Size{};
}

std::string ImageView::pictureDescription() const
{
    return image_ ? image_->source() : std::string();
}

void ImageView::didMoveToWindow()
{
    // Off screen, the scaled copy is only memory.
    if (!window())
        cache_.clear();
}

} // namespace ui
