#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace media {

// The PNGs most pictures are: 8-bit RGB or RGBA, not interlaced, with no colour information but
// an sRGB chunk. Inflated with libdeflate in one go (about three times zlib's speed) and unfiltered
// here, to the same pixels libpng gives. Anything else, and anything the least bit damaged (a CRC,
// the stream's length or checksum, an unknown critical chunk), is declined (null), so that libpng
// decides on it as before.
class PlainPngDecoder {
public:
    static std::optional<QImage> decode(std::string_view bytes, std::int64_t maxBytes);
};

} // namespace media
