#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <vector>

namespace ui {

// Colours along a line from start to end (user space); stops at positions 0 to 1 in order.
struct LinearGradient {
    struct Stop {
        float position;
        Color color;
    };
    Point start;
    Point end;
    std::vector<Stop> stops;

    // Top to bottom across the rectangle.
    static LinearGradient vertical(Rect rect, Color top, Color bottom)
    {
        return {{rect.minX(), rect.minY()}, {rect.minX(), rect.maxY()}, {{0, top}, {1, bottom}}};
    }
};

} // namespace ui
