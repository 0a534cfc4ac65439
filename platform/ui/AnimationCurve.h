#pragma once

namespace ui {

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

// Progress along the curve for a time fraction t in [0, 1] (cubic Bezier timing, as usual).
float animationProgress(AnimationCurve curve, float t);

} // namespace ui
