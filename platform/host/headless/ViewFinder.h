#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <string>

namespace ui {
class View;
}

namespace host {

// Finds views the way a person looking at the screen would: front-most first (windows front to
// back, and within a window the views drawn last first).
class ViewFinder {
public:
    using Match = std::function<bool(const ui::View&)>;

    // In a window, neither it nor an ancestor hidden or fully transparent, and its frame on
    // screen meets the screen.
    static bool isVisible(const ui::View& view);
    // The view's bounds in screen points, as the model has them.
    static ui::Rect frameOnScreen(const ui::View& view);

    static ui::View* findVisible(const Match& match);
    static ui::View* findVisibleWithTag(int tag);
    static ui::View* findVisibleShowingText(const std::string& text);
    // Visible or not.
    static ui::View* findAnyWithTag(int tag);

private:
    static ui::View* findFrontMost(ui::View& view, const Match& match);
};

} // namespace host
