/*
 * Encodes an image to PNG through libpng, collecting the output in a string by way of a write
 * callback.
 */
#include "bench/support/LibpngYardstick.h"

#include <png.h>

#include <csetjmp>

namespace benchsupport {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The string needs no flushing, but a null callback would make libpng fall back to its stdio
// flush, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

} // namespace

std::string libpngData(const QImage& image, int level, int filters)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string output;
    // libpng reports errors by jumping back here, so a failure in any later call frees both
    // structs and returns an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &output, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    // Set after the header is written: the file is declared as three-channel RGB, while these
    // describe the four-byte rows handed in.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return output;
}

} // namespace benchsupport
