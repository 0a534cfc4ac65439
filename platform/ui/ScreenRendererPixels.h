#pragma once

// Platform-internal: the backing picture of a ScreenRenderer, for the hosts to put on screen.

#include "platform/ui/ScreenRenderer.h"

#include <QImage>

namespace ui {

struct ScreenRenderer::Pixels {
    QImage image; // Format_RGB32, device pixels
};

} // namespace ui
