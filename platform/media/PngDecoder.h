#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace media {

// A whole PNG decoded by libpng straight into Format_ARGB32_Premultiplied (Format_RGB32 when it
// has no alpha and no tRNS), 8 bits a channel. It declines (null) what it would not show exactly
// as Qt's reader does, so the caller can hand that to Qt: interlaced pictures, colour information
// other than sRGB (a profile, gAMA or cHRM), any libpng error (a cut or corrupt file), or pixels
// at the stored depth over maxBytes.
class PngDecoder {
public:
    static std::optional<QImage> decode(std::string_view bytes, std::int64_t maxBytes);
};

} // namespace media
