#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Path.h"
#include "platform/ui/Transform.h"

#include <memory>

namespace media {
class Image;
}

namespace ui {

// Where views draw: a picture or the screen, in points, with the device's pixels underneath.
// State (transform, clip, alpha) is saved and restored in pairs.
class GraphicsContext {
public:
    struct Backend; // the drawing engine behind it (platform-internal)

    GraphicsContext(Backend& backend, float scale);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void save();
    void restore();
    void translate(float dx, float dy);
    void scaleBy(float sx, float sy);
    void concat(const Transform& transform);
    // From the present user space to device pixels.
    Transform currentTransform() const;
    // Replaces the present transform (user space to device pixels) rather than adding to it.
    void setTransform(const Transform& transform);
    // Device pixels per point of the untransformed context.
    float scale() const { return scale_; }
    // One device pixel in the present user space (transforms included), for hairlines.
    float hairlineWidth() const;

    void clipToRect(Rect rect);
    // The clip in the present user space (the whole target when nothing clips).
    Rect clipBoundingBox() const;
    // Multiplies the alpha of what is drawn from now on.
    void multiplyAlpha(float alpha);
    // Replaces the alpha of what is drawn from now on.
    void setAlpha(float alpha);
    float alpha() const;

    void fillRect(Rect rect, Color color);
    // Antialiased shapes.
    void fillPath(const Path& path, Color color);
    void fillPath(const Path& path, const LinearGradient& gradient);
    // Centred on the outline; round caps and joins when asked.
    void strokePath(const Path& path, Color color, float lineWidth, bool round = false);
    void clipToPath(const Path& path);
    // A hairline of one device pixel along a rectangle's edge (separators): the rectangle's
    // height is ignored, the line lies at its top, snapped to the pixel grid.
    void fillHairline(Point from, float length, Color color);
    // Stretched to fill the rectangle, smoothly filtered. Where the picture's pixels meet the
    // device's one to one it is copied as it is to the nearest whole pixel (a plain blit).
    void drawImage(const media::Image& image, Rect rect);

    Backend& backend() { return backend_; }

private:
    Backend& backend_;
    float scale_;
};

} // namespace ui
