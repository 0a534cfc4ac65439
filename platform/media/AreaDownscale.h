#pragma once

#include <QImage>
#include <QSize>

namespace media {

// Shrinks a Format_RGB32 or Format_ARGB32_Premultiplied image to exactly target (no side larger
// than the source's) by averaging the source area under each target pixel. On one core it beats
// QImage::scaled(SmoothTransformation), which only gets ahead by spreading over threads.
QImage areaDownscaled(const QImage& source, QSize target);

} // namespace media
