#pragma once

#include "platform/ui/Geometry.h"

#include <functional>

namespace ui {

class View;

// The views whose drawing is still moving. Each frame, what they covered before and cover now is
// drawn again, and views whose animations are over leave the list; when it is empty an idle
// screen draws nothing.
class AnimatingViews {
public:
    static void add(View& view);
    static bool isEmpty();
    // Calls invalidate with each region to draw again and drops finished views.
    static void advanceFrame(double now, const std::function<void(View&, Rect)>& invalidate);
    static void clear();
};

} // namespace ui
