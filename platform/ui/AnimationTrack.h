/*
 * Blends numbers, geometry and transforms linearly, and keeps the timing of one animated property.
 * A track stores its starting value, while the destination is passed in at each query, so changing
 * the model midway redirects the drawing.
 */
#pragma once

#include "platform/ui/AnimationCurve.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

#include <optional>

namespace ui {

inline float interpolate(float from, float to, float p) { return from + (to - from) * p; }
inline Point interpolate(Point from, Point to, float p) { return {interpolate(from.x, to.x, p), interpolate(from.y, to.y, p)}; }
inline Size interpolate(Size from, Size to, float p)
{
    return {interpolate(from.width, to.width, p), interpolate(from.height, to.height, p)};
}
inline Rect interpolate(const Rect& from, const Rect& to, float p)
{
    return {interpolate(from.origin, to.origin, p), interpolate(from.size, to.size, p)};
}
// Blends the matrix entries, not an angle: halfway from no rotation to a half turn, a, b, c and d
// are all about 0.
inline Transform interpolate(const Transform& f, const Transform& t, float p)
{
    return {interpolate(f.a, t.a, p), interpolate(f.b, t.b, p), interpolate(f.c, t.c, p),
            interpolate(f.d, t.d, p), interpolate(f.tx, t.tx, p), interpolate(f.ty, t.ty, p)};
}

// One animated property of a view: where its drawing started from, and when. The destination is
// the property's model value.
template <typename T>
class AnimationTrack {
public:
    void start(T from, double startTime, double duration, AnimationCurve curve)
    {
        from_ = from;
        start_ = startTime;
        duration_ = duration;
        curve_ = curve;
    }
    void stop() { from_.reset(); }
    // Stays true after the duration has passed, until stop() is called.
    bool isRunning() const { return from_.has_value(); }
    bool hasEndedBy(double now) const { return !from_ || now >= start_ + duration_; }
    // Started at 10 for 2 seconds, a query at 10.5 uses t = 0.25. Before the start t is negative
    // and is clamped to 0, which holds the starting value.
    T valueAt(double now, const T& model) const
    {
        if (!from_ || duration_ <= 0 || now >= start_ + duration_)
            return model;
        float t = float((now - start_) / duration_);
        return interpolate(*from_, model, animationProgress(curve_, t));
    }

private:
    std::optional<T> from_;
    double start_ = 0;
    double duration_ = 0;
    AnimationCurve curve_ = AnimationCurve::EaseInOut;
};

} // namespace ui
