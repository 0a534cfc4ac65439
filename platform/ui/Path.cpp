/*
 * Records outlines as a list of verbs with their points, and builds rectangles, rounded rectangles
 * and ellipses from the same basic moves, lines and cubic curves. Shapes are appended, so one path
 * can hold several closed outlines. Empty rectangles add nothing. The bounding box is worked out
 * from the recorded points at each call.
 */
#include "platform/ui/Path.h"

#include <algorithm>
#include <limits>

namespace ui {

namespace {
// Control distance of a cubic curve that follows a quarter circle of radius 1.
constexpr float kQuarterCircle = 0.5522847f;

CornerRadii clamped(CornerRadii radii, Rect rect)
{
    // Half the shorter side is the most that two corners on one side can share: in a 100 by 40
    // rectangle a radius of 30 becomes 20. The outer max keeps the limit from going below 0, which
    // std::clamp needs as its upper bound.
    float limit = std::max(0.0f, std::min(rect.width(), rect.height()) / 2);
    auto clamp = [&](float r) { return std::clamp(r, 0.0f, limit); };
    return {clamp(radii.topLeft), clamp(radii.topRight), clamp(radii.bottomRight), clamp(radii.bottomLeft)};
}
} // namespace

Path Path::rect(Rect rect)
{
    Path path;
    path.addRect(rect);
    return path;
}

Path Path::roundedRect(Rect rect, CornerRadii radii)
{
    Path path;
    path.addRoundedRect(rect, radii);
    return path;
}

Path Path::ellipse(Rect rect)
{
    Path path;
    path.addEllipse(rect);
    return path;
}

void Path::moveTo(Point point)
{
    elements_.push_back({Verb::MoveTo, point, {}, {}});
}

void Path::lineTo(Point point)
{
    elements_.push_back({Verb::LineTo, point, {}, {}});
}

void Path::curveTo(Point control1, Point control2, Point point)
{
    elements_.push_back({Verb::CurveTo, point, control1, control2});
}

void Path::close()
{
    elements_.push_back({Verb::Close, {}, {}, {}});
}

void Path::addRect(Rect rect)
{
    addRoundedRect(rect, {});
}

void Path::addRoundedRect(Rect rect, CornerRadii radii)
{
    if (rect.isEmpty())
        return;
    radii = clamped(radii, rect);
    const float x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    const float k = kQuarterCircle;
    // Starts just past the top left corner and goes along the top, right, bottom and left edges,
    // so that corner's curve comes last and ends at this point.
    moveTo({x0 + radii.topLeft, y0});
    lineTo({x1 - radii.topRight, y0});
    // Each control point lies on an edge, about 0.55 of the radius from its end of the arc towards
    // the corner. For radius 10 the first is at x1 - 4.48. A radius of 0 needs no curve, as the
    // two lines meet in the corner.
    if (float r = radii.topRight; r > 0)
        curveTo({x1 - r + r * k, y0}, {x1, y0 + r - r * k}, {x1, y0 + r});
    lineTo({x1, y1 - radii.bottomRight});
    if (float r = radii.bottomRight; r > 0)
        curveTo({x1, y1 - r + r * k}, {x1 - r + r * k, y1}, {x1 - r, y1});
    lineTo({x0 + radii.bottomLeft, y1});
    if (float r = radii.bottomLeft; r > 0)
        curveTo({x0 + r - r * k, y1}, {x0, y1 - r + r * k}, {x0, y1 - r});
    lineTo({x0, y0 + radii.topLeft});
    if (float r = radii.topLeft; r > 0)
        curveTo({x0, y0 + r - r * k}, {x0 + r - r * k, y0}, {x0 + r, y0});
    close();
}

void Path::addEllipse(Rect rect)
{
    if (rect.isEmpty())
        return;
    const float cx = rect.midX(), cy = rect.midY();
    const float rx = rect.width() / 2, ry = rect.height() / 2;
    const float kx = rx * kQuarterCircle, ky = ry * kQuarterCircle;
    // Four quarter curves from the rightmost point, through maximum y, the leftmost point and
    // minimum y, back to the start.
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    close();
}

Rect Path::boundingBox() const
{
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() and not min(), which for a float is the smallest positive value and would be wrong
    // for negative coordinates.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    auto include = [&](Point p) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        any = true;
    };
    for (const auto& element : elements_) {
        // Close stores a zero point only as filler; including it would stretch the box to the
        // origin.
        if (element.verb == Verb::Close)
            continue;
        include(element.point);
        // A cubic curve stays within the hull of its end and control points, so the box surely
        // holds it, though it can be larger than the curve itself. The rounded shapes above keep
        // their control points on their edges, so their boxes stay tight.
        if (element.verb == Verb::CurveTo) {
            include(element.control1);
            include(element.control2);
        }
    }
    if (!any)
        return {};
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

} // namespace ui
