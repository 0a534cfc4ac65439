#pragma once

#include "platform/media/Image.h"

#include <QImage>

namespace media {

// The pixels behind an Image: always Format_ARGB32_Premultiplied (with alpha) or Format_RGB32,
// in sRGB, so drawing never pays for a conversion.
struct Image::Pixels {
    QImage image;
};

} // namespace media
