#include "platform/ui/Renderer.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

namespace ui {

// Where a view draws, worked out from its parent's placement on the way down the tree.
struct Renderer::Placement {
    View::Presentation present;
    Transform toRoot;        // the presented bounds space (where draw() paints) to the root's
    Rect visible;            // the part of the area its drawing can reach past its ancestors' clips
    float alpha = 1;         // its own and its ancestors'
    bool needsClip = false;  // its clip cuts into what is visible
};

struct Renderer::Pass {
    GraphicsContext& context;
    Transform rootToDevice;
    float rootAlpha = 1;
    // Everything drawn before this view (in painting order) lies hidden under it.
    const View* cover = nullptr;
    bool reachedCover = true;
};

namespace {
// Within a thousandth of a point: rectangles mapped through transforms carry rounding.
bool encloses(const Rect& outer, const Rect& inner)
{
    constexpr float kTolerance = 1e-3f;
    return inner.minX() >= outer.minX() - kTolerance && inner.minY() >= outer.minY() - kTolerance
        && inner.maxX() <= outer.maxX() + kTolerance && inner.maxY() <= outer.maxY() + kTolerance;
}

float areaOf(const Rect& rect)
{
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

// Rectangles stay rectangles under it.
bool isAxisAligned(const Transform& transform)
{
    return transform.b == 0 && transform.c == 0;
}

// In the space and with the alpha and clip the view's own drawing had.
void paintOverSubviews(View& view, const Transform& toDevice, float alpha, const Rect* clip, GraphicsContext& context)
{
    context.save();
    context.setTransform(toDevice);
    context.setAlpha(alpha);
    if (clip)
        context.clipToRect(*clip);
    view.drawOverSubviews(context);
    context.restore();
}

} // namespace

void Renderer::renderTree(View& root, GraphicsContext& context, std::optional<Rect> area)
{
    auto placed = placeRoot(root, area ? *area : context.clipBoundingBox());
    if (!placed)
        return;
    Pass pass{context, context.currentTransform(), context.alpha()};
    pass.cover = frontmostCover(root, *placed);
    pass.reachedCover = pass.cover == nullptr;
    context.save();
    if (area)
        context.clipToRect(*area);
    drawSubtree(root, *placed, pass);
    context.restore();
}

bool Renderer::coversOpaquely(View& root, Rect area)
{
    auto placed = placeRoot(root, area);
    return placed && encloses(placed->visible, area) && frontmostCover(root, *placed);
}

std::optional<Rect> Renderer::largestOpaquePart(View& root, Rect area)
{
    auto placed = placeRoot(root, area);
    if (!placed)
        return std::nullopt;
    Rect largest;
    searchOpaquePart(root, *placed, area, largest);
    if (largest.isEmpty())
        return std::nullopt;
    return largest;
}

std::optional<Renderer::Placement> Renderer::placeRoot(View& root, Rect area)
{
    Placement placed;
    placed.present = root.presentation();
    placed.visible = area;
    return completePlacement(root, placed);
}

std::optional<Renderer::Placement> Renderer::placeSubview(View& subview, const Placement& parent)
{
    Placement placed;
    placed.present = subview.presentation();
    placed.toRoot = subview.transformToSuperview(true).concat(parent.toRoot);
    placed.visible = parent.visible;
    placed.alpha = parent.alpha;
    return completePlacement(subview, placed);
}

std::optional<Renderer::Placement> Renderer::completePlacement(View& view, Placement placed)
{
    if (view.isHidden() || placed.present.alpha <= 0)
        return std::nullopt;
    placed.alpha *= placed.present.alpha;
    if (view.clipsToBounds()) {
        Rect own = placed.toRoot.apply(placed.present.bounds);
        placed.needsClip = !isAxisAligned(placed.toRoot) || !encloses(own, placed.visible);
        placed.visible = placed.visible.intersection(own);
    }
    if (placed.visible.isEmpty())
        return std::nullopt;
    return placed;
}

const View* Renderer::frontmostCover(View& root, const Placement& placed)
{
    const View* cover = nullptr;
    searchCover(root, placed, placed.visible, cover);
    return cover;
}

// In painting order, so the last view found is the front-most one.
void Renderer::searchCover(View& view, const Placement& placed, Rect area, const View*& cover)
{
    // Clips and alpha only grow down the tree: nothing below can cover the area either.
    if (placed.alpha < 1 || !encloses(placed.visible, area))
        return;
    if (isAxisAligned(placed.toRoot) && placed.toRoot.isInvertible()
        && view.coversOpaquely(placed.toRoot.inverted().apply(area)))
        cover = &view;
    for (std::size_t i = 0; i < view.subviews().size(); ++i) {
        auto subview = view.subviews()[i];
        if (auto child = placeSubview(*subview, placed))
            searchCover(*subview, *child, area, cover);
    }
}

// In painting order: a view covering all of the area hides every part found before it.
void Renderer::searchOpaquePart(View& view, const Placement& placed, Rect area, Rect& largest)
{
    if (placed.alpha < 1)
        return;
    if (isAxisAligned(placed.toRoot) && placed.toRoot.isInvertible()) {
        Rect part = placed.toRoot.apply(placed.present.bounds).intersection(placed.visible);
        if (!part.isEmpty() && view.coversOpaquely(placed.toRoot.inverted().apply(part))) {
            if (encloses(part, area))
                largest = {};
            else if (areaOf(part) > areaOf(largest))
                largest = part;
        }
    }
    for (std::size_t i = 0; i < view.subviews().size(); ++i) {
        auto subview = view.subviews()[i];
        if (auto child = placeSubview(*subview, placed))
            searchOpaquePart(*subview, *child, area, largest);
    }
}

void Renderer::drawSubtree(View& view, const Placement& placed, Pass& pass)
{
    if (&view == pass.cover)
        pass.reachedCover = true;
    if (pass.reachedCover && placed.toRoot.apply(placed.present.bounds).intersects(placed.visible))
        drawOwnContent(view, placed, pass);
    bool clipping = false;
    // By index with a reference held: a draw() that changes the tree must not break the walk.
    for (std::size_t i = 0; i < view.subviews().size(); ++i) {
        auto subview = view.subviews()[i];
        // A subtree met before the cover and not holding it lies wholly under it.
        if (!pass.reachedCover && !pass.cover->isDescendantOf(subview.get()))
            continue;
        auto child = placeSubview(*subview, placed);
        if (!child)
            continue;
        if (placed.needsClip && !clipping) {
            pass.context.save();
            pass.context.setTransform(placed.toRoot.concat(pass.rootToDevice));
            pass.context.clipToRect(placed.present.bounds);
            clipping = true;
        }
        drawSubtree(*subview, *child, pass);
    }
    if (clipping)
        pass.context.restore();
    if (view.drawsOverSubviews() && pass.reachedCover
        && placed.toRoot.apply(placed.present.bounds).intersects(placed.visible))
        paintOverSubviews(view, placed.toRoot.concat(pass.rootToDevice), pass.rootAlpha * placed.alpha,
                          placed.needsClip ? &placed.present.bounds : nullptr, pass.context);
}

void Renderer::drawOwnContent(View& view, const Placement& placed, Pass& pass)
{
    auto& context = pass.context;
    context.save();
    context.setTransform(placed.toRoot.concat(pass.rootToDevice));
    context.setAlpha(pass.rootAlpha * placed.alpha);
    if (placed.needsClip)
        context.clipToRect(placed.present.bounds);
    if (auto colour = view.backgroundColor())
        context.fillRect(placed.present.bounds, *colour);
    view.draw(context);
    context.restore();
}

} // namespace ui
