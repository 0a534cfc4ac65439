/*
 * Turns a time fraction into animation progress by evaluating a cubic Bezier curve. The curve
 * gives x and y from a parameter s, so s is first searched for the wanted x.
 */
#include "platform/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Solves a cubic Bezier timing curve through (0,0), (x1,y1), (x2,y2), (1,1) for x = t.
float bezier(float x1, float y1, float x2, float y2, float t)
{
    auto coordinate = [](float p1, float p2, float s) {
        float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // Bisection works because x rises with s for these control points; 30 rounds bound the loop.
    float low = 0, high = 1, s = t;
    for (int i = 0; i < 30; ++i) {
        float x = coordinate(x1, x2, s);
        if (std::abs(x - t) < 1e-5f)
            break;
        if (x < t)
            low = s;
        else
            high = s;
        s = (low + high) / 2;
    }
    return coordinate(y1, y2, s);
}
} // namespace

float animationProgress(AnimationCurve curve, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseIn:
        return bezier(0.42f, 0, 1, 1, t);
    case AnimationCurve::EaseOut:
        return bezier(0, 0, 0.58f, 1, t);
    case AnimationCurve::EaseInOut:
        break;
    }
    // By symmetry, t = 0.5 gives progress 0.5 here.
    return bezier(0.42f, 0, 0.58f, 1, t);
}

} // namespace ui
