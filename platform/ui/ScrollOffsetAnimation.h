#pragma once

#include "platform/ui/AnimationCurve.h"
#include "platform/ui/Geometry.h"

namespace ui {

// A content offset moving from one place to another over a fixed time along a timing curve,
// arriving exactly on its destination.
class ScrollOffsetAnimation {
public:
    ScrollOffsetAnimation(Point from, Point to, double startTime, double duration, AnimationCurve curve);

    Point offsetAt(double now) const;
    bool hasArrivedBy(double now) const { return now >= startTime_ + duration_; }
    Point destination() const { return to_; }

private:
    Point from_;
    Point to_;
    double startTime_;
    double duration_;
    AnimationCurve curve_;
};

} // namespace ui
