#pragma once

// Platform-internal: the Qt engine behind a GraphicsContext. Application code never includes it.

#include "platform/ui/GraphicsContext.h"

#include <QPainter>
#include <QRect>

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

QTransform toQTransform(const Transform& transform);
Transform fromQTransform(const QTransform& transform);
QColor toQColor(Color color);

} // namespace ui
