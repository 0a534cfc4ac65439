/*
 * Decodes a narrow class of PNG in one pass over memory and declines the rest with null, which
 * PngDecoder takes as its cue to run libpng. The chunk walk comes first: it fills a PlainPng with
 * the size, the flags and the joined IDAT data. That data is inflated whole into a buffer of
 * filtered rows, which are then unfiltered top to bottom in place and copied one by one into the
 * QImage. Each stage relies on the checks of the one before, so their order matters.
 */
#include "platform/media/PlainPngDecoder.h"

#include <QColorSpace>
#include <QRgb>

#include <libdeflate.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace media {

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr unsigned char kSignature[kSignatureSize] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
constexpr std::uint32_t kLargestChunk = 0x7fffffffu;
constexpr std::uint32_t kLargestSide = 1000000;  // libpng's default limit
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kColourTypeRgba = 6;

// The values 0 to 4 are the filter bytes stored in the file, so the order must stay as it is.
enum class Filter : unsigned char { None, Sub, Up, Average, Paeth };

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    // Widened before shifting: a byte promoted to int could be shifted into the sign bit.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

bool isType(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// libpng refuses a file with any other chunk type.
bool isLetters(const unsigned char* type)
{
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
            return false;
    return true;
}

bool isCritical(const unsigned char* type)
{
    // Bit 0x20 is what tells lower case from upper: 'I' (0x49) has it clear and is critical, 't'
    // (0x74) has it set and is not.
    return (type[0] & 0x20) == 0;
}

// Chunks that change what libpng gives for the pixels or their colours.
bool changesColours(const unsigned char* type)
{
    // These all start with a lower-case letter, so isCritical alone would let them be skipped.
    return isType(type, "tRNS") || isType(type, "gAMA") || isType(type, "cHRM") || isType(type, "iCCP")
        || isType(type, "sBIT");
}

// Filled in while the chunks are walked; its values count only once readChunks has returned true.
struct PlainPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool hasAlpha = false;
    bool isSrgb = false;
    std::string compressed;  // the IDAT chunks' data, joined
};

bool readHeader(const unsigned char* data, std::uint32_t length, PlainPng& png)
{
    // Tested before anything is read, since the fields below reach up to data[12].
    if (length != 13)
        return false;
    png.width = bigEndian32(data);
    png.height = bigEndian32(data + 4);
    const unsigned char bitDepth = data[8], colourType = data[9];
    const bool plainLayout = data[10] == 0 && data[11] == 0 && data[12] == 0;  // deflate, filters, no interlace
    png.hasAlpha = colourType == kColourTypeRgba;
    return png.width > 0 && png.height > 0 && png.width <= kLargestSide && png.height <= kLargestSide && bitDepth == 8
        && (colourType == kColourTypeRgb || colourType == kColourTypeRgba) && plainLayout;
}

// Walks the chunks up to IEND, checking every CRC; false for anything this decoder leaves to libpng.
bool readChunks(std::string_view bytes, PlainPng& png)
{
    // The caller must have matched the signature already; with fewer than 8 bytes the subtraction
    // below would wrap.
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + kSignatureSize;
    std::size_t left = bytes.size() - kSignatureSize;
    // The IDAT data cannot exceed what is left, so appending never reallocates.
    png.compressed.reserve(left);
    bool first = true, seenSrgb = false, inIdat = false, idatDone = false;
    while (left >= kChunkOverhead) {
        const std::uint32_t length = bigEndian32(at);
        // The loop condition keeps the subtraction from wrapping. With 20 bytes left a chunk may
        // hold at most 8.
        if (length > kLargestChunk || length > left - kChunkOverhead)
            return false;
        const unsigned char* type = at + 4;
        const unsigned char* data = at + 8;
        // The CRC covers the type and the data but not the length field, hence length + 4 from
        // type.
        if (!isLetters(type) || libdeflate_crc32(0, type, length + 4) != bigEndian32(data + length))
            return false;
        // Refuses both a first chunk that is not IHDR and an IHDR that comes later.
        if (first != isType(type, "IHDR"))
            return false;
        if (isType(type, "IDAT")) {
            if (idatDone)
                return false;
            inIdat = true;
            png.compressed.append(reinterpret_cast<const char*>(data), length);
        } else {
            // inIdat is never cleared, so any chunk after the first IDAT run sets this for good,
            // and a further IDAT is refused: the run must be unbroken.
            idatDone = inIdat;
            if (first) {
                if (!readHeader(data, length, png))
                    return false;
            } else if (isType(type, "IEND")) {
                // The only successful way out. Bytes after IEND are not looked at.
                return length == 0 && inIdat;
            } else if (isType(type, "sRGB")) {
                if (seenSrgb || inIdat || length != 1 || data[0] > 3)
                    return false;
                seenSrgb = png.isSrgb = true;
            } else if (isCritical(type) || changesColours(type)) {
                // PLTE is critical too, so an RGB file with a suggested palette is declined. Other
                // chunks, such as tEXt, are passed over once their CRC has matched.
                return false;
            }
        }
        first = false;
        at += kChunkOverhead + length;
        left -= kChunkOverhead + length;
    }
    return false;  // cut before IEND
}

struct DecompressorRelease {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The whole stream must inflate to exactly the filtered rows, with nothing left over.
bool inflateRows(const std::string& compressed, unsigned char* out, std::size_t outSize)
{
    const std::unique_ptr<libdeflate_decompressor, DecompressorRelease> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    std::size_t consumed = 0;
    // With no pointer for the actual output size, libdeflate reports an error unless exactly
    // outSize bytes come out. It stops at the end of the zlib stream, so consumed is what reveals
    // extra bytes after it.
    const auto result = libdeflate_zlib_decompress_ex(decompressor.get(), compressed.data(), compressed.size(), out, outSize,
                                                      &consumed, nullptr);
    return result == LIBDEFLATE_SUCCESS && consumed == compressed.size();
}

unsigned char paethPredictor(int left, int up, int upLeft)
{
    // With left 10, up 20 and upLeft 15 the estimate is 15, the distances are 5, 5 and 0, and
    // upLeft wins. Ties must go to left, then up, as the encoder assumed the same order.
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter in place; previous is the row above, already unfiltered (null for the first).
bool unfilterRow(unsigned char filter, unsigned char* row, const unsigned char* previous, std::size_t size, std::size_t pixelBytes)
{
    // A filter byte above 4 matches no case and ends in the false at the bottom.
    switch (static_cast<Filter>(filter)) {
    case Filter::None:
        return true;
    case Filter::Sub:
        // Runs forwards because each byte needs its left neighbour already restored. The first
        // pixel has none and stays as it is. Sums wrap at 256: 200 + 100 gives 44.
        for (std::size_t i = pixelBytes; i < size; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - pixelBytes]);
        return true;
    case Filter::Up:
        if (previous)
            for (std::size_t i = 0; i < size; ++i)
                row[i] = static_cast<unsigned char>(row[i] + previous[i]);
        return true;
    case Filter::Average:
        for (std::size_t i = 0; i < size; ++i) {
            // The sum is kept wider than a byte until it is halved: 255 and 254 give 254, where a
            // sum cut to 8 bits would give 126.
            const unsigned left = i >= pixelBytes ? row[i - pixelBytes] : 0u, up = previous ? previous[i] : 0u;
            row[i] = static_cast<unsigned char>(row[i] + ((left + up) >> 1));
        }
        return true;
    case Filter::Paeth:
        for (std::size_t i = 0; i < size; ++i) {
            const int left = i >= pixelBytes ? row[i - pixelBytes] : 0, up = previous ? previous[i] : 0;
            const int upLeft = previous && i >= pixelBytes ? previous[i - pixelBytes] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paethPredictor(left, up, upLeft));
        }
        return true;
    }
    return false;
}

// Premultiplied as the libpng path does it: clear pixels all zero, opaque ones untouched.
void storeRgbaRow(const unsigned char* row, QRgb* out, std::uint32_t width)
{
    for (std::uint32_t x = 0; x < width; ++x, row += 4) {
        const unsigned alpha = row[3];
        const QRgb pixel = qRgba(row[0], row[1], row[2], static_cast<int>(alpha));
        out[x] = alpha == 0 ? 0 : alpha == 255 ? pixel : qPremultiply(pixel);
    }
}

void storeRgbRow(const unsigned char* row, QRgb* out, std::uint32_t width)
{
    // qRgb sets the alpha byte to 0xff, as Format_RGB32 expects.
    for (std::uint32_t x = 0; x < width; ++x, row += 3)
        out[x] = qRgb(row[0], row[1], row[2]);
}

bool unfilterInto(unsigned char* filtered, const PlainPng& png, QImage& image)
{
    const std::size_t pixelBytes = png.hasAlpha ? 4 : 3;
    const std::size_t rowSize = pixelBytes * png.width;
    const unsigned char* previous = nullptr;
    for (std::uint32_t y = 0; y < png.height; ++y) {
        // Each row is preceded by its filter byte. At 100 RGB pixels a row takes 301 bytes, so row
        // 2 starts at 602.
        unsigned char* row = filtered + y * (rowSize + 1);
        if (!unfilterRow(row[0], row + 1, previous, rowSize, pixelBytes))
            return false;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        if (png.hasAlpha)
            storeRgbaRow(row + 1, out, png.width);
        else
            storeRgbRow(row + 1, out, png.width);
        // Points into the filtered buffer, not the image: the next row's filter needs the raw
        // samples, before premultiplying and reordering.
        previous = row + 1;
    }
    return true;
}

} // namespace

std::optional<QImage> PlainPngDecoder::decode(std::string_view bytes, std::int64_t maxBytes)
{
    PlainPng png;
    if (bytes.size() < kSignatureSize || std::memcmp(bytes.data(), kSignature, kSignatureSize) != 0 || !readChunks(bytes, png))
        return std::nullopt;
    // Counts 4 bytes a pixel, as the image will hold, even for RGB. With both sides capped at
    // 1000000 the product is at most 4 * 10^12 and cannot overflow.
    if (std::int64_t{png.width} * png.height * 4 > maxBytes)
        return std::nullopt;
    // A 2 by 3 RGB picture needs 3 * (1 + 2 * 3) = 21 bytes.
    const std::size_t filteredSize = std::size_t{png.height} * (1 + std::size_t{png.width} * (png.hasAlpha ? 4 : 3));
    // A failed allocation gives null here instead of throwing, and so counts as declined.
    const std::unique_ptr<unsigned char[]> filtered(new (std::nothrow) unsigned char[filteredSize]);
    if (!filtered || !inflateRows(png.compressed, filtered.get(), filteredSize))
        return std::nullopt;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height),
                 png.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull() || !unfilterInto(filtered.get(), png, image))
        return std::nullopt;
    // Only labels the picture; the pixels are not converted.
    if (png.isSrgb)
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

} // namespace media
