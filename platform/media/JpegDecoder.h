#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace media {

// A whole JPEG decoded by libturbojpeg straight into Format_RGB32, upright. It declines (null)
// what it would not show exactly as Qt's reader does, so the caller can hand that to Qt: CMYK and
// YCCK pictures, an embedded colour profile other than sRGB, a fatal decoder error, or pixels over
// maxBytes. It does not check that the stream is whole (see jpegStreamIsComplete).
class JpegDecoder {
public:
    static std::optional<QImage> decodeUpright(std::string_view bytes, std::int64_t maxBytes);
};

} // namespace media
