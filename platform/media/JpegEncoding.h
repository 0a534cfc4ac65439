#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace media {

// Baseline JPEG with 4:2:0 chroma through libturbojpeg, which reads Format_RGB32 as it is (Qt's
// writer converts every row first). quality is libjpeg's 1-100; null when the image is empty or
// not Format_RGB32.
std::optional<std::string> turboJpegData(const QImage& opaque, int quality);

} // namespace media
