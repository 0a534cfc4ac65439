#pragma once

#include "platform/media/Image.h"
#include "platform/ui/ScaledImageCache.h"
#include "platform/ui/View.h"

#include <optional>

namespace ui {

// How a view places its content in its bounds (the usual numbering).
enum class ContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// A view that shows a picture. It takes no touches unless asked to, so they reach what lies below.
// A new picture asks the parent for layout.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    // Sized to the picture's size in points.
    explicit ImageView(const media::Image& image);

    const std::optional<media::Image>& image() const { return image_; }
    void setImage(std::optional<media::Image> image);

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    // The part of the picture (unit coordinates) that stretches when it fills the bounds (scale
    // to fill); outside it the picture keeps its size in points. (0.5, 0.5, 0, 0) stretches only
    // the middle row and column, so edges and corners stay as drawn.
    Rect contentStretch() const { return contentStretch_; }
    void setContentStretch(Rect stretch);

    void draw(GraphicsContext& context) override;
    // Also where an opaque picture is drawn.
    bool coversOpaquely(Rect rect) const override;
    Size sizeThatFits(Size size) const override;
    std::string pictureDescription() const override;

    // Where the picture is drawn in the bounds for the content mode.
    Rect imageRect() const;

protected:
    void didMoveToWindow() override;

private:
    Rect imageRectIn(Rect area) const;

    std::optional<media::Image> image_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Rect contentStretch_ = ScaledImageCache::wholePicture();
    ScaledImageCache cache_;
};

} // namespace ui
