#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace media {

// Our own PNG writer: one fixed filter, the whole filtered picture deflated in one go by
// libdeflate, and the three chunks a decoder needs (IHDR, IDAT, IEND). A picture whose every
// pixel is opaque is written as 8-bit RGB, whatever its pixel format; others as 8-bit RGBA
// without premultiplication (straight pixels exactly as they are).
class PngEncoder {
public:
    // The row filter, one for every row (PNG's numbering). Adaptive filtering would choose per row
    // and cost several passes; a fixed cheap filter keeps encoding a single pass.
    enum class RowFilter : unsigned char {
        None = 0,
        Sub = 1,
        Up = 2,
    };

    // "Up" at level 1 by measurement (bench/png_bench.cpp, a 640 x 960 screen on one core): about
    // 23 ms for 1.04 times the size of zlib 6 with adaptive filters; "sub" and "none" come out
    // 20-60% larger, and level 2 costs half as much time again for 7% less.
    struct Options {
        RowFilter filter = RowFilter::Up;
        int level = 1; // libdeflate's 1 (fastest) to 12
    };

    // Format_RGB32, Format_ARGB32 and Format_ARGB32_Premultiplied are read as they are; others
    // are converted first. Null for an empty image or when memory runs out.
    static std::optional<std::string> encode(const QImage& image);
    static std::optional<std::string> encode(const QImage& image, Options options);
};

} // namespace media
