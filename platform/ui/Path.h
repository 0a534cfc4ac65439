#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <vector>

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

// An outline in points: straight segments, arcs of rounded corners and ellipses, made of closed
// or open subpaths. Filled by the non-zero rule.
class Path {
public:
    enum class Verb { MoveTo, LineTo, CurveTo, Close };
    struct Element {
        Verb verb;
        Point point; // end point (not for Close)
        Point control1; // CurveTo only (a cubic curve)
        Point control2;
    };

    static Path rect(Rect rect);
    static Path roundedRect(Rect rect, float radius) { return roundedRect(rect, CornerRadii::all(radius)); }
    static Path roundedRect(Rect rect, CornerRadii radii);
    static Path ellipse(Rect rect);

    void moveTo(Point point);
    void lineTo(Point point);
    void curveTo(Point control1, Point control2, Point point);
    void close();
    void addRect(Rect rect);
    void addRoundedRect(Rect rect, CornerRadii radii);
    void addEllipse(Rect rect);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    Rect boundingBox() const;

private:
    std::vector<Element> elements_;
};

// Colours along a line from start to end (user space); stops at positions 0 to 1 in order.
struct LinearGradient {
    struct Stop {
        float position;
        Color color;
    };
    Point start;
    Point end;
    std::vector<Stop> stops;

    // Top to bottom across the rectangle.
    static LinearGradient vertical(Rect rect, Color top, Color bottom)
    {
        return {{rect.minX(), rect.minY()}, {rect.minX(), rect.maxY()}, {{0, top}, {1, bottom}}};
    }
};

} // namespace ui
