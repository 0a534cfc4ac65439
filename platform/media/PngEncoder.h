#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace media {

// The row filter, one for every row (PNG's numbering). Adaptive filtering would choose per row
// and cost several passes; a fixed cheap filter keeps encoding a single pass.
enum class PngRowFilter : unsigned char {
    None = 0,
    Sub = 1,
    Up = 2,
};

// Our own PNG writer: one fixed filter, the whole filtered picture deflated in one go by
// libdeflate, and the three chunks a decoder needs (IHDR, IDAT, IEND). Opaque pictures are
// written as 8-bit RGB, others as 8-bit RGBA without premultiplication.
class PngEncoder {
public:
    // "Up" at level 1 by measurement (bench/png_bench.cpp, a 640 x 960 screen on one core): about
    // 23 ms for 1.04 times the size of zlib 6 with adaptive filters; "sub" and "none" come out
    // 20-60% larger, and level 2 costs half as much time again for 7% less.
    struct Options {
        PngRowFilter filter = PngRowFilter::Up;
        int level = 1; // libdeflate's 1 (fastest) to 12
    };

    // image in Format_RGB32 or Format_ARGB32_Premultiplied (others are converted first). Null for
    // an empty image or when memory runs out.
    static std::optional<std::string> encode(const QImage& image);
    static std::optional<std::string> encode(const QImage& image, Options options);
};

} // namespace media
