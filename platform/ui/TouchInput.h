#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

// One finger as a host reports it: a stable identifier while it is down, its phase and where it
// is, in screen points.
struct TouchInput {
    int identifier = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
};

} // namespace ui
