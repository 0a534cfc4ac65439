/*
 * Walks the windows from last to first and each view tree from its front, testing every view
 * against a caller's match. Being covered by another view does not make a view invisible here.
 */
#include "platform/host/headless/ViewFinder.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace host {

bool ViewFinder::isVisible(const ui::View& view)
{
    if (!view.window())
        return false;
    // The alphas are checked one by one, not multiplied, so a faint view in a faint parent still
    // counts as visible.
    for (const ui::View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    }
    return frameOnScreen(view).intersects(ui::Screen::mainScreen().bounds());
}

ui::Rect ViewFinder::frameOnScreen(const ui::View& view)
{
    // Two steps, view to window and then window to screen; without a window the second is left
    // out.
    auto toScreen = view.transformToWindow(false);
    if (auto* window = view.window())
        toScreen = toScreen.concat(window->transformToSuperview(false));
    return toScreen.apply(view.bounds());
}

ui::View* ViewFinder::findVisible(const Match& match)
{
    auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // The match runs before the visibility test, so it is also called for hidden views.
        auto found = findFrontMost(**it, [&](const ui::View& view) { return match(view) && isVisible(view); });
        if (found)
            return found;
    }
    return nullptr;
}

ui::View* ViewFinder::findVisibleWithTag(int tag)
{
    return findVisible([tag](const ui::View& view) { return view.tag() == tag; });
}

ui::View* ViewFinder::findVisibleShowingText(const std::string& text)
{
    return findVisible([&](const ui::View& view) { return view.displayedText() == text; });
}

ui::View* ViewFinder::findAnyWithTag(int tag)
{
    auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto found = findFrontMost(**it, [tag](const ui::View& view) { return view.tag() == tag; }))
            return found;
    }
    return nullptr;
}

// Subviews are drawn over their parent and later siblings over earlier ones.
ui::View* ViewFinder::findFrontMost(ui::View& view, const Match& match)
{
    // With subviews A and B the order is B's subtree, A's subtree, then the view itself.
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto found = findFrontMost(**it, match))
            return found;
    }
    return match(view) ? &view : nullptr;
}

} // namespace host
