#include "platform/ui/DirtyRegion.h"

#include <cmath>

namespace ui {

namespace {
float areaOf(const Rect& rect)
{
    return rect.width() * rect.height();
}

// Drawing the box around both costs no more than drawing each (with their overlap twice).
bool mergesWith(const Rect& a, const Rect& b)
{
    return areaOf(a.united(b)) <= areaOf(a) + areaOf(b);
}
} // namespace

void DirtyRegion::add(Rect rect)
{
    if (rect.isEmpty())
        return;
    // A merged rectangle may now merge with others, so look again until nothing changes.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (mergesWith(*it, rect)) {
                rect = rect.united(*it);
                rects_.erase(it);
                merged = true;
                break;
            }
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
    // Edges within a thousandth of a pixel of a whole one are on it: float rounding must not
    // grow a rectangle by a pixel.
    constexpr float kTolerance = 1e-3f;
    auto down = [&](float edge) { return std::floor(edge * scale + kTolerance) / scale; };
    auto up = [&](float edge) { return std::ceil(edge * scale - kTolerance) / scale; };
    DirtyRegion aligned;
    for (const auto& rect : rects_) {
        float x0 = down(rect.minX()), y0 = down(rect.minY());
        float x1 = up(rect.maxX()), y1 = up(rect.maxY());
        aligned.add(Rect{{x0, y0}, {x1 - x0, y1 - y0}}.intersection(area));
    }
    return aligned;
}

} // namespace ui
