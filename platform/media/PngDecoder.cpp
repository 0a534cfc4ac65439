#include "platform/media/PngDecoder.h"

#include "platform/media/PlainPngDecoder.h"

#include <QColorSpace>
#include <QRgb>

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <vector>

namespace media {

namespace {

struct MemorySource {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// A refused file is an answer, not news: neither errors nor warnings are printed.
[[noreturn]] void jumpBackOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The read and info structures, freed however the decode ends.
class PngSession {
public:
    PngSession()
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBackOnError, ignoreWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngSession() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    bool isValid() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    bool hasAlpha = false;
    bool isSrgb = false;       // an sRGB chunk or an embedded sRGB profile
    bool otherColour = false;  // a profile, gAMA or cHRM that Qt's reader would convert from
};

bool embeddedProfileIsSrgb(png_structp png, png_infop info)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (!png_get_iCCP(png, info, &name, &compression, &profile, &length))
        return false;
    const QColorSpace space = QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length)));
    return space.isValid() && space == QColorSpace(QColorSpace::SRgb);
}

void readColourInformation(png_structp png, png_infop info, Header& header)
{
    if (png_get_valid(png, info, PNG_INFO_sRGB)) {
        header.isSrgb = true;
        return;
    }
    // libpng reports gAMA and cHRM for an sRGB chunk as well, so those count only without one.
    if (png_get_valid(png, info, PNG_INFO_iCCP)) {
        header.isSrgb = embeddedProfileIsSrgb(png, info);
        header.otherColour = !header.isSrgb;
        return;
    }
    header.otherColour = png_get_valid(png, info, PNG_INFO_gAMA) || png_get_valid(png, info, PNG_INFO_cHRM);
}

// Everything that comes out as 8-bit B, G, R, A bytes (Format_ARGB32's order on little-endian),
// the alpha byte 0xff when the picture has none.
void requestBgra8(png_structp png, const Header& header)
{
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (header.bitDepth == 16)
        png_set_scale_16(png);  // rounds, as Qt does from 16 bits
    if (header.colourType == PNG_COLOR_TYPE_GRAY || header.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!header.hasAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
}

// Only plain values and libpng's own state change after setjmp, so the jump back is safe.
bool readHeader(png_structp png, png_infop info, Header& header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colourType, &header.interlace, nullptr, nullptr);
    header.hasAlpha = (header.colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    readColourInformation(png, info, header);
    if (header.interlace != PNG_INTERLACE_NONE || header.otherColour)
        return true;
    requestBgra8(png, header);
    png_read_update_info(png, info);
    return true;
}

void premultiplyRow(png_bytep row, png_uint_32 width)
{
    auto* pixels = reinterpret_cast<QRgb*>(row);
    for (png_uint_32 x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        const unsigned alpha = qAlpha(pixel);
        if (alpha == 0)
            pixels[x] = 0;
        else if (alpha != 255)
            pixels[x] = qPremultiply(pixel);
    }
}

// Rows straight into the picture, premultiplied while they are in the cache; then the chunks after
// the pixels, so a file cut before its end is refused.
bool readRows(png_structp png, png_infop info, png_bytep* rows, png_uint_32 height, png_uint_32 width, bool premultiply)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, rows[y], nullptr);
        if (premultiply)
            premultiplyRow(rows[y], width);
    }
    png_read_end(png, info);
    return true;
}

} // namespace

std::optional<QImage> PngDecoder::decode(std::string_view bytes, std::int64_t maxBytes)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes match Format_ARGB32 only on little-endian");
    if (auto image = PlainPngDecoder::decode(bytes, maxBytes))
        return image;
    PngSession session;
    if (!session.isValid())
        return std::nullopt;
    MemorySource source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    png_set_read_fn(session.png(), &source, readFromMemory);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC already covers the compressed bytes; zlib's own checksum of what they
    // inflate to would only pass over the picture once more (a tenth of a frame overlay's decode).
    png_set_option(session.png(), PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    Header header;
    if (!readHeader(session.png(), session.info(), header) || header.interlace != PNG_INTERLACE_NONE || header.otherColour)
        return std::nullopt;
    // Qt's reader holds a 16-bit picture at 8 bytes a pixel; its limit counts that depth.
    const std::int64_t storedBytesPerPixel = header.bitDepth == 16 ? 8 : 4;
    if (std::int64_t{header.width} * header.height * storedBytesPerPixel > maxBytes)
        return std::nullopt;
    if (png_get_rowbytes(session.png(), session.info()) != std::size_t{header.width} * 4)
        return std::nullopt;

    QImage image(static_cast<int>(header.width), static_cast<int>(header.height),
                 header.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = image.scanLine(static_cast<int>(y));
    if (!readRows(session.png(), session.info(), rows.data(), header.height, header.width, header.hasAlpha))
        return std::nullopt;
    if (header.isSrgb)
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

} // namespace media
