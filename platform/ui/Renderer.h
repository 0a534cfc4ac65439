#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

#include <optional>

namespace ui {

class GraphicsContext;
class View;

// Draws a view tree as it looks now (animations where they have got to): each view's background
// and content, then its subviews front-most last, with their transforms, alpha and clipping.
// Hidden and fully transparent views draw nothing. Only what reaches the area is drawn: subtrees
// clipped away from it are skipped, views lying outside it draw nothing, and whatever lies under
// the front-most view that covers the whole area opaquely is not drawn at all.
class Renderer {
public:
    // The root draws in its own bounds space at the context's present transform and alpha. area,
    // in that space, limits the drawing (nothing is drawn outside it); without one the context's
    // clip does.
    static void renderTree(View& root, GraphicsContext& context, std::optional<Rect> area);
    // True when the tree paints every point of area (root space) at full opacity, so that what
    // lies under the root there never shows.
    static bool coversOpaquely(View& root, Rect area);
    // The largest part of area (root space) that a single view paints at full opacity, among the
    // views in front of the front-most one covering all of area, if any: a caller may draw that
    // part and the rest apart, each with less under it to draw.
    static std::optional<Rect> largestOpaquePart(View& root, Rect area);

private:
    struct Placement;
    struct Pass;
    static std::optional<Placement> placeRoot(View& root, Rect area);
    static std::optional<Placement> placeSubview(View& subview, const Placement& parent);
    static std::optional<Placement> completePlacement(View& view, Placement placed);
    static const View* frontmostCover(View& root, const Placement& placed);
    static void searchCover(View& view, const Placement& placed, Rect area, const View*& cover);
    static void searchOpaquePart(View& view, const Placement& placed, Rect area, Rect& largest);
    static void drawSubtree(View& view, const Placement& placed, Pass& pass);
    static void drawOwnContent(View& view, const Placement& placed, Pass& pass);
};

} // namespace ui
