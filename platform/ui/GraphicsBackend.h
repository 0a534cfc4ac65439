#pragma once

// Platform-internal: the Qt engine behind a GraphicsContext. Application code never includes it.

#include "platform/ui/GraphicsContext.h"

#include <QPainter>
#include <QRect>

#include <functional>

namespace ui {

struct GraphicsContext::Backend {
    explicit Backend(QPainter& p) : painter(p) {}
    QPainter& painter;
    // Set while drawing a frame for the screen during movement: pictures may be drawn from an
    // approximate cached copy, snapped to the pixels or unfiltered, to be drawn exactly once things
    // stand still. Whoever draws so says where, in device pixels, or just that it did (then all
    // that the frame drew is drawn again).
    bool liveFrame = false;
    QRect approximatePixels;
    bool drewApproximately = false;
};

// Copies a picture to whole device pixels (the painter's transform does not apply): rows are
// copied, or blended for a picture with alpha, where only the parts that show at all are drawn.
// Whoever blits pictures to the screen goes through here.
void blitPixels(QPainter& painter, const QImage& pixels, QPoint devicePosition);

// Paints a picture scaled to the whole device pixels of target (the painter's transform does not
// apply): paint draws it into the rectangle from (0, 0) to target's size. Filtered scaling steps
// from where each clipped span of pixels begins, so drawn under another clip a pixel may come out a
// level apart; here it is painted tile by tile on a grid fixed to target's corner, each tile
// whole, so that every pixel is the same whatever part of target the clip lets through.
void drawInFixedTiles(QPainter& painter, QRect target, bool opaque, const std::function<void(QPainter&)>& paint);

QTransform toQTransform(const Transform& transform);
Transform fromQTransform(const QTransform& transform);
QColor toQColor(Color color);

} // namespace ui
