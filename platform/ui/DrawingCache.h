#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {

class GraphicsContext;

// Shapes a view paints the same way frame after frame (rounded blocks, check marks, gradients),
// painted once into a picture at the device's pixels and copied from then on, until the view says
// its look changed (invalidate) or the size or the device scale changes. The picture is a whole
// number of device pixels, so that it always lands on them one to one.
//
// While things move, a picture is only made once the same size and scale come twice in a row:
// while they change from frame to frame (a pinch, a scale animation) each frame paints in place
// instead, as it does under a rotation or an uneven scale. Blended in place, a shape with alpha
// comes out a level apart from its picture here and there, so an exact frame always draws the
// picture, and the one after the movement draws again what was painted in place.
//
// Views that look alike can share one picture: each names its look (everything the painting
// depends on but the size and the scale) and caches with the same name take the picture one of
// them made from SharedPictures.
class DrawingCache {
public:
    // Paints into the context as it is (the box in user space), origin of the box at (0, 0).
    using Paint = std::function<void(GraphicsContext& context, Rect box)>;

    void draw(GraphicsContext& context, Rect box, const Paint& paint);
    void invalidate() { picture_.reset(); }
    // Empty (the default) keeps the picture to this cache alone.
    void setSharedLook(std::string look);
    const std::string& sharedLook() const { return sharedLook_; }

private:
    // What a picture is made for: its pixels and the scale it is drawn at.
    struct Fit {
        media::Image::PixelSize pixels;
        float scale = 0;
        bool operator==(const Fit&) const = default;
    };

    static Fit fitFor(Size size, float scale);
    static void paintInPlace(GraphicsContext& context, Rect box, const Paint& paint);
    // Says where, on the device, a frame during movement painted in place what a picture shows.
    static void markApproximate(GraphicsContext& context, Rect box);
    bool takeSharedPicture(const Fit& fit);
    void paintPicture(const Fit& fit, const Paint& paint);

    std::optional<media::Image> picture_;
    Fit pictureFit_;
    Fit lastSeen_;
    std::string sharedLook_;
};

} // namespace ui
