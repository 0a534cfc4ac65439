#include "platform/ui/DirtyRegion.h"

#include <cmath>

namespace ui {

void DirtyRegion::add(Rect rect)
{
    if (rect.isEmpty())
        return;
    for (auto& existing : rects_) {
        if (existing.intersection(rect) == rect)
            return; // already covered
        if (rect.intersection(existing) == existing) {
            existing = rect;
            return;
        }
    }
    rects_.push_back(rect);
    if (rects_.size() > kMaximumRects) {
        Rect box = boundingBox();
        rects_.assign(1, box);
    }
}

Rect DirtyRegion::boundingBox() const
{
    Rect box;
    for (const auto& rect : rects_)
        box = box.united(rect);
    return box;
}

DirtyRegion DirtyRegion::alignedToPixels(float scale, Rect area) const
{
    DirtyRegion aligned;
    for (const auto& rect : rects_) {
        float x0 = std::floor(rect.minX() * scale) / scale, y0 = std::floor(rect.minY() * scale) / scale;
        float x1 = std::ceil(rect.maxX() * scale) / scale, y1 = std::ceil(rect.maxY() * scale) / scale;
        aligned.add(Rect{{x0, y0}, {x1 - x0, y1 - y0}}.intersection(area));
    }
    return aligned;
}

} // namespace ui
