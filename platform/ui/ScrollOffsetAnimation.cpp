/*
 * Each offset is computed afresh from the given time, so frames may be skipped without drift.
 */
#include "platform/ui/ScrollOffsetAnimation.h"

#include "platform/ui/AnimationTrack.h"

namespace ui {

ScrollOffsetAnimation::ScrollOffsetAnimation(Point from, Point to, double startTime, double duration,
                                             AnimationCurve curve)
    : from_(from), to_(to), startTime_(startTime), duration_(duration), curve_(curve)
{
}

Point ScrollOffsetAnimation::offsetAt(double now) const
{
    if (hasArrivedBy(now))
        return to_; // the destination itself, never an interpolation that rounds near it
    // From the start time on, a zero duration has already returned above; 0.5 s into 2 s gives the
    // curve 0.25.
    float progress = animationProgress(curve_, float((now - startTime_) / duration_));
    return interpolate(from_, to_, progress);
}

} // namespace ui
