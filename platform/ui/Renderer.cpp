#include "platform/ui/Renderer.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

namespace ui {

void Renderer::renderTree(View& root, GraphicsContext& context, std::optional<Rect> area)
{
    // Culling works in the root's space: the root's own placement does not matter here.
    renderView(root, context, area, Transform::identity());
}

void Renderer::renderView(View& view, GraphicsContext& context, const std::optional<Rect>& area,
                          const Transform& toRoot)
{
    auto present = view.presentation();
    if (view.isHidden() || present.alpha <= 0)
        return;
    context.save();
    if (present.alpha < 1)
        context.multiplyAlpha(present.alpha);
    if (view.clipsToBounds())
        context.clipToRect(present.bounds);
    if (auto colour = view.backgroundColor())
        context.fillRect(present.bounds, *colour);
    view.draw(context);
    for (const auto& subview : view.subviews()) {
        auto toParent = subview->transformToSuperview(true);
        auto subToRoot = toParent.concat(toRoot);
        context.save();
        context.concat(toParent);
        renderView(*subview, context, area, subToRoot);
        context.restore();
    }
    context.restore();
}

} // namespace ui
