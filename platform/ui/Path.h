#pragma once

#include "platform/ui/CornerRadii.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LinearGradient.h"

#include <vector>

namespace ui {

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

} // namespace ui
