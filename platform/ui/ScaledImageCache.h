#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Geometry.h"

#include <optional>

namespace ui {

class GraphicsContext;

// Draws a picture at device pixels from a copy scaled (area averaged) to exactly the size it is
// drawn at, so that drawing it again is a blit. The copy is made again when the picture, the
// drawn size or the stretch changes; during a live frame (something moving) a changed size is
// drawn scaled from the copy at hand and flagged as approximate, to be drawn exactly when things
// stand still. A copy is never larger than the picture: drawn larger than its own pixels, the
// picture is drawn straight from its source, tile by tile on a grid fixed to the drawn rectangle so
// that a frame drawing only part of it gives the pixels of the whole (under a rotation, in one go).
class ScaledImageCache {
public:
    static constexpr Rect wholePicture() { return {{0, 0}, {1, 1}}; }

    // Fills rect (in the context's present space) with the picture. stretch is the part of the
    // picture, in unit coordinates, that stretches; outside it the picture keeps its size in points
    // (a zero-sized stretch stretches its one middle row and column).
    void draw(GraphicsContext& context, const media::Image& image, Rect rect, Rect stretch = wholePicture());
    void clear();

    // The size of the copy kept, if any (for tests and benchmarks).
    std::optional<media::Image::PixelSize> keptPixelSize() const;

private:
    std::optional<media::Image> source_;
    std::optional<media::Image> copy_;
    Rect copyStretch_;
    float copyScaleX_ = 0;
    float copyScaleY_ = 0;
    // The last drawing came straight from the source, larger than it; no copy is kept then.
    bool drewLargerThanSource_ = false;
};

} // namespace ui
