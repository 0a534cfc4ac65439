/*
 * Plain value types for points, sizes, rectangles and edge insets, with the rectangle arithmetic
 * built on them. A rectangle stores origin and size, and its far edges are computed on demand.
 * Zero or negative sizes count as empty, and the set operations treat such rectangles as covering
 * nothing.
 */
#pragma once

#include <algorithm>

namespace ui {

// Geometry in points, as 32-bit floats.
struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    // Compares the floats exactly, so two empty rectangles with different origins are unequal.
    bool operator==(const Rect&) const = default;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    float width() const { return size.width; }
    float height() const { return size.height; }
    Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // The far edges are excluded: with x from 0 to 10, 0 is inside and 10 belongs to the
    // neighbour.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& o) const
    {
        // The empty checks are needed because a zero-width rectangle inside another would pass the
        // edge comparisons. Rectangles that merely touch do not intersect.
        return !isEmpty() && !o.isEmpty() && o.minX() < maxX() && minX() < o.maxX() && o.minY() < maxY()
            && minY() < o.maxY();
    }
    Rect intersection(const Rect& o) const
    {
        float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Spans 0 to 10 and 6 to 16 give 6 to 10, width 4; without overlap the result is a zero
        // rectangle at the origin.
        if (x1 <= x0 || y1 <= y0)
            return {};
        return {{x0, y0}, {x1 - x0, y1 - y0}};
    }
    // An empty rectangle adds nothing.
    Rect united(const Rect& o) const
    {
        // Otherwise a default rectangle would stretch the union to (0, 0).
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {{x0, y0}, {x1 - x0, y1 - y0}};
    }
    Rect offsetBy(float dx, float dy) const { return {{origin.x + dx, origin.y + dy}, size}; }
    // Negative distances grow the rectangle. Width 10 inset by 6 becomes -2, which isEmpty
    // reports.
    Rect insetBy(float dx, float dy) const
    {
        return {{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
    }
};

// Distances inwards from the edges of a rectangle (a scroll view's margin around its content).
struct EdgeInsets {
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

} // namespace ui
