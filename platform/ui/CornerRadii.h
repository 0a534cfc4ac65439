#pragma once

namespace ui {

// Corner radii of a rounded rectangle, each clamped to half the shorter side when drawn.
struct CornerRadii {
    float topLeft = 0;
    float topRight = 0;
    float bottomRight = 0;
    float bottomLeft = 0;
    static CornerRadii all(float radius) { return {radius, radius, radius, radius}; }
    static CornerRadii top(float radius) { return {radius, radius, 0, 0}; }
    static CornerRadii bottom(float radius) { return {0, 0, radius, radius}; }
    bool operator==(const CornerRadii&) const = default;
};

} // namespace ui
