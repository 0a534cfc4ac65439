#pragma once

#include "platform/ui/AnimationCurve.h"

#include <functional>

namespace ui {

// A block of view changes that is animated: inside it, a change of frame, bounds (and so a scroll
// offset), centre, transform (and so a zoom scale) or alpha takes effect in the model at once and
// is drawn moving from the old look to the new one over the duration. The did-stop callback
// comes once the duration has passed on the clock.
class ViewAnimation {
public:
    using DidStop = std::function<void(bool finished)>;

    static void animate(double duration, const std::function<void()>& changes, DidStop didStop = {});

    // The open/commit form; blocks may nest, the innermost settings apply to its changes.
    static void begin();
    static void setDuration(double seconds);
    static void setCurve(AnimationCurve curve);
    static void setDidStop(DidStop didStop);
    static void commit();

    // Settings of the innermost open block, if any (views ask when a property changes).
    struct Settings {
        double duration = 0.2;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        double startTime = 0;
    };
    static const Settings* current();
    // Changes made in here are never animated, even inside a block.
    static void withoutAnimation(const std::function<void()>& changes);
};

} // namespace ui
