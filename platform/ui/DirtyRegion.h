#pragma once

#include "platform/ui/Geometry.h"

#include <vector>

namespace ui {

// A few rectangles that need drawing again. Rectangles whose bounding box is no larger than the
// two together (one inside the other, overlapping much, side by side) merge as they are added,
// and past a handful all merge into their bounding box: drawing a little more is cheaper than
// walking the tree once per rectangle.
class DirtyRegion {
public:
    static constexpr std::size_t kMaximumRects = 8;

    void add(Rect rect);
    bool isEmpty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect boundingBox() const;
    // Rectangles grown out to whole device pixels at the scale, clipped to the area.
    DirtyRegion alignedToPixels(float scale, Rect area) const;
    void clear() { rects_.clear(); }

private:
    std::vector<Rect> rects_;
};

} // namespace ui
