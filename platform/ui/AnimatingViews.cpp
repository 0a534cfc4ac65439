/*
 * Holds one process-wide list of animating views, each with the extent it was last painted at.
 * Every frame ends finished animations, reports the area to redraw and rebuilds the list from the
 * views still running. Weak pointers let a listed view be destroyed at any time.
 */
#include "platform/ui/AnimatingViews.h"

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

namespace {
struct Entry {
    std::weak_ptr<View> view;
    Rect lastExtent;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}
} // namespace

void AnimatingViews::add(View& view)
{
    for (auto& entry : entries()) {
        if (entry.view.lock().get() == &view)
            return;
    }
    std::weak_ptr<View> weak = view.weak_from_this();
    if (weak.expired())
        return; // not owned by a shared pointer (being built); its drawing uses the model anyway
    entries().push_back({weak, view.paintedExtentInWindow()});
}

bool AnimatingViews::isEmpty()
{
    return entries().empty();
}

void AnimatingViews::advanceFrame(double now, const std::function<void(View&, Rect)>& invalidate)
{
    // The list is emptied before the walk, so an add from a callback cannot disturb the iteration.
    auto list = std::move(entries());
    entries().clear();
    std::vector<Entry> still;
    for (auto& entry : list) {
        auto view = entry.view.lock();
        if (!view)
            continue;
        bool running = view->finishEndedAnimations(now);
        Rect extent = view->paintedExtentInWindow();
        // The old extent must be erased as well: moving from x 0-10 to 5-15 redraws 0-15.
        invalidate(*view, entry.lastExtent.united(extent));
        if (running)
            still.push_back({entry.view, extent});
    }
    // Views that started animating during the callbacks were added meanwhile.
    for (auto& entry : entries())
        still.push_back(std::move(entry));
    entries() = std::move(still);
}

void AnimatingViews::clear()
{
    entries().clear();
}

} // namespace ui
