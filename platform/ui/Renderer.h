#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

#include <optional>

namespace ui {

class GraphicsContext;
class View;

// Draws a view tree as it looks now (animations where they have got to): each view's background
// and content, then its subviews front-most last, with their transforms, alpha and clipping.
// Hidden and fully transparent views draw nothing, and subtrees outside the area are skipped.
class Renderer {
public:
    // The root draws in its own bounds space at the context's present transform. area, in that
    // space, limits the work to what must be drawn again.
    static void renderTree(View& root, GraphicsContext& context, std::optional<Rect> area);

private:
    static void renderView(View& view, GraphicsContext& context, const std::optional<Rect>& areaInWindow,
                           const Transform& toWindow);
};

} // namespace ui
