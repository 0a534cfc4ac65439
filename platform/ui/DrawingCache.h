#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <optional>

namespace ui {

class GraphicsContext;

// Shapes a view paints the same way frame after frame (rounded blocks, check marks, gradients),
// painted once into a picture at the device's pixels and copied from then on, until the view says
// its look changed (invalidate) or the size or the device scale changes. Under a rotation or an
// uneven scale it paints in place.
class DrawingCache {
public:
    // Paints into the context as it is (the box in user space), origin of the box at (0, 0).
    using Paint = std::function<void(GraphicsContext& context, Rect box)>;

    void draw(GraphicsContext& context, Rect box, const Paint& paint);
    void invalidate() { picture_.reset(); }

private:
    std::optional<media::Image> picture_;
    Size size_;
    float scale_ = 0;
};

} // namespace ui
