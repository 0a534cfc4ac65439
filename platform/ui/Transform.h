/*
 * Holds a 2D affine map as six floats, and composes, applies and inverts it. The transform on the
 * left of concat acts first, so chains read in the order the steps happen.
 */
#pragma once

#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>

namespace ui {

// An affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Transform&) const = default;

    static Transform identity() { return {}; }
    static Transform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform translation(float dx, float dy) { return {1, 0, 0, 1, dx, dy}; }
    static Transform rotation(float radians)
    {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    bool isIdentity() const { return *this == Transform{}; }

    // This transform followed by other.
    Transform concat(const Transform& o) const
    {
        // scale(2, 2).concat(translation(10, 0)) takes x = 3 to 16; the other way round it gives
        // 26.
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest rectangle holding the transformed corners.
    Rect apply(const Rect& r) const
    {
        // A rotation can make any corner the outermost, so all four are mapped.
        Point p[4] = {apply(r.origin), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                      apply(Point{r.maxX(), r.maxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {{minX, minY}, {maxX - minX, maxY - minY}};
    }

    float determinant() const { return a * d - b * c; }
    bool isInvertible() const { return std::abs(determinant()) > 1e-12f; }
    Transform inverted() const
    {
        float det = determinant();
        // A map that flattens the plane, such as a scale of 0, has no inverse and comes back
        // unchanged.
        if (std::abs(det) <= 1e-12f)
            return *this;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The old translation is taken through the inverted linear part and negated: a scale of 2
        // with tx = 10 gives ia = 0.5 and a new tx of -5.
        return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
    }
};

} // namespace ui
