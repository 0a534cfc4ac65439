#pragma once

// Platform-internal: the Qt engine behind a GraphicsContext. Application code never includes it.

#include "platform/ui/GraphicsContext.h"

#include <QPainter>

namespace ui {

struct GraphicsContext::Backend {
    explicit Backend(QPainter& p) : painter(p) {}
    QPainter& painter;
    // Set while drawing a frame for the screen during movement: pictures may be drawn from an
    // approximate cached copy, to be drawn exactly once things stand still.
    bool liveFrame = false;
    bool drewApproximately = false;
};

QTransform toQTransform(const Transform& transform);
Transform fromQTransform(const QTransform& transform);
QColor toQColor(Color color);

} // namespace ui
