#pragma once

namespace ui {

// A colour as red, green, blue and alpha components from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    bool operator==(const Color&) const = default;

    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color purple() { return {0.5f, 0, 0.5f, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

// From one colour towards another by amount (0: from, 1: to, clamped), alpha included. Towards
// opaque black it darkens, towards white it lightens.
constexpr Color blendedColor(Color from, Color to, float amount)
{
    const float t = amount < 0 ? 0 : amount > 1 ? 1 : amount;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

// The colour with its alpha multiplied.
constexpr Color withAlpha(Color color, float alpha)
{
    color.a *= alpha;
    return color;
}

} // namespace ui
