#pragma once

#include "platform/media/Image.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Pictures of up to 1 GB of pixels decode by design, and so large a one takes the instrumented
// build half a minute: the targets pass over inputs that may declare more than a few megapixels.
// Qt's GIF reader may announce less than it decodes (its canvas spans the screen and every frame),
// so for a GIF the widest and highest that the screen and any image descriptor the bytes could hold
// (a ',' and the four 16-bit numbers after it) reach count too.
inline bool mayDeclareLargePicture(const std::string& bytes)
{
    constexpr std::int64_t kMaxPixels = 4'000'000;
    if (auto size = media::Image::pixelSizeOfData(bytes); size && std::int64_t{size->width} * size->height > kMaxPixels)
        return true;
    if (bytes.rfind("GIF8", 0) != 0 || bytes.size() < 10)
        return false;
    auto word = [&](std::size_t at) { return std::int64_t{std::uint8_t(bytes[at])} | std::int64_t{std::uint8_t(bytes[at + 1])} << 8; };
    std::int64_t width = word(6), height = word(8);
    for (std::size_t at = bytes.find(','); at != std::string::npos && at + 9 <= bytes.size(); at = bytes.find(',', at + 1)) {
        width = std::max(width, word(at + 1) + word(at + 5));
        height = std::max(height, word(at + 3) + word(at + 7));
    }
    return width * height > kMaxPixels;
}
