#include "platform/media/PngEncoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace media {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 12;
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kColourTypeRgba = 6;
// A chunk's length, type and CRC around its data.
constexpr std::size_t kChunkOverhead = 12;
constexpr std::size_t kHeaderDataSize = 13;

struct CompressorRelease {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorRelease>;

// Making a compressor allocates its tables; each thread keeps one a level.
libdeflate_compressor* compressorFor(int level)
{
    thread_local std::array<Compressor, kHighestLevel + 1> compressors;
    auto& compressor = compressors[static_cast<std::size_t>(level)];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    return compressor.get();
}

void putBigEndian(unsigned char* out, std::uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// Writes length, type, data (already in place after the type) and CRC; returns the chunk's size.
std::size_t finishChunk(unsigned char* chunk, const char* type, std::size_t dataSize)
{
    putBigEndian(chunk, static_cast<std::uint32_t>(dataSize));
    std::memcpy(chunk + 4, type, 4);
    const auto crc = libdeflate_crc32(0, chunk + 4, dataSize + 4);
    putBigEndian(chunk + 8 + dataSize, crc);
    return dataSize + kChunkOverhead;
}

std::size_t writeHeaderChunk(unsigned char* chunk, const QImage& image, bool alpha)
{
    unsigned char* data = chunk + 8;
    putBigEndian(data, static_cast<std::uint32_t>(image.width()));
    putBigEndian(data + 4, static_cast<std::uint32_t>(image.height()));
    data[8] = 8; // bits a channel
    data[9] = alpha ? kColourTypeRgba : kColourTypeRgb;
    data[10] = 0; // deflate
    data[11] = 0; // the adaptive filter method (each row names its filter)
    data[12] = 0; // not interlaced
    return finishChunk(chunk, "IHDR", kHeaderDataSize);
}

// An opaque pixel of any of the 32-bit formats is 0xffRRGGBB in native order.
void rgbRow(const QRgb* pixels, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        out[0] = static_cast<unsigned char>(pixel >> 16);
        out[1] = static_cast<unsigned char>(pixel >> 8);
        out[2] = static_cast<unsigned char>(pixel);
        out += 3;
    }
}

// Rounded to nearest, so that premultiplying again (as every decoder into premultiplied pixels
// does, rounding as well) gives back exactly the value we started from.
unsigned char unpremultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    return static_cast<unsigned char>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

void premultipliedRgbaRow(const QRgb* pixels, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        const std::uint32_t alpha = pixel >> 24;
        const std::uint32_t red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        if (alpha == 255) {
            out[0] = static_cast<unsigned char>(red);
            out[1] = static_cast<unsigned char>(green);
            out[2] = static_cast<unsigned char>(blue);
        } else if (alpha == 0) {
            out[0] = out[1] = out[2] = 0;
        } else {
            out[0] = unpremultiplied(red, alpha);
            out[1] = unpremultiplied(green, alpha);
            out[2] = unpremultiplied(blue, alpha);
        }
        out[3] = static_cast<unsigned char>(alpha);
        out += 4;
    }
}

// Straight pixels go out as they are, the colour under a clear pixel included.
void straightRgbaRow(const QRgb* pixels, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        out[0] = static_cast<unsigned char>(pixel >> 16);
        out[1] = static_cast<unsigned char>(pixel >> 8);
        out[2] = static_cast<unsigned char>(pixel);
        out[3] = static_cast<unsigned char>(pixel >> 24);
        out += 4;
    }
}

using RowWriter = void (*)(const QRgb*, int, unsigned char*);

// Right to left, so that each byte still sees the unfiltered byte to its left.
void subFilterInPlace(unsigned char* row, std::size_t rowBytes, std::size_t pixelBytes)
{
    for (std::size_t i = rowBytes; i-- > pixelBytes;)
        row[i] = static_cast<unsigned char>(row[i] - row[i - pixelBytes]);
}

void upFilterInPlace(unsigned char* __restrict row, const unsigned char* __restrict above, std::size_t rowBytes)
{
    for (std::size_t i = 0; i < rowBytes; ++i)
        row[i] = static_cast<unsigned char>(row[i] - above[i]);
}

// Every row as its filter byte and the filtered samples, ready to deflate.
std::unique_ptr<unsigned char[]> filteredRows(const QImage& image, RowWriter writeRow, std::size_t pixelBytes,
                                              PngEncoder::RowFilter filter, std::size_t& size)
{
    const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(image.width());
    const std::size_t stride = rowBytes + 1;
    const auto height = static_cast<std::size_t>(image.height());
    size = stride * height;
    std::unique_ptr<unsigned char[]> rows(new (std::nothrow) unsigned char[size]);
    if (!rows)
        return nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        unsigned char* row = rows.get() + y * stride;
        row[0] = static_cast<unsigned char>(filter);
        writeRow(reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y))), image.width(), row + 1);
    }
    if (filter == PngEncoder::RowFilter::Sub) {
        for (std::size_t y = 0; y < height; ++y)
            subFilterInPlace(rows.get() + y * stride + 1, rowBytes, pixelBytes);
    } else if (filter == PngEncoder::RowFilter::Up) {
        // Bottom up, so that the row above is still unfiltered; the first row has none above.
        for (std::size_t y = height; y-- > 1;)
            upFilterInPlace(rows.get() + y * stride + 1, rows.get() + (y - 1) * stride + 1, rowBytes);
    }
    return rows;
}

// A quarter of the bytes saved for every opaque picture that came with an alpha channel (drawn
// screens are premultiplied); the scan stops at the first row with a pixel that is not opaque.
bool everyPixelOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = 0xffffffffu;
        for (int x = 0; x < image.width(); ++x)
            all &= pixels[x];
        if ((all >> 24) != 0xff)
            return false;
    }
    return true;
}

QImage inEncodableFormat(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return image;
    default: break;
    }
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    return image.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
}

struct RowLayout {
    RowWriter writeRow;
    bool alpha;
};

RowLayout rowLayoutFor(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || everyPixelOpaque(image))
        return {rgbRow, false};
    if (image.format() == QImage::Format_ARGB32)
        return {straightRgbaRow, true};
    return {premultipliedRgbaRow, true};
}

} // namespace

std::optional<std::string> PngEncoder::encode(const QImage& image)
{
    return encode(image, Options{});
}

std::optional<std::string> PngEncoder::encode(const QImage& source, Options options)
{
    if (source.isNull())
        return std::nullopt;
    const QImage image = inEncodableFormat(source);
    const RowLayout layout = rowLayoutFor(image);
    const bool alpha = layout.alpha;
    std::size_t filteredSize = 0;
    const auto rows = filteredRows(image, layout.writeRow, alpha ? 4 : 3, options.filter, filteredSize);
    auto* compressor = compressorFor(std::clamp(options.level, kLowestLevel, kHighestLevel));
    if (!rows || !compressor)
        return std::nullopt;

    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredSize);
    std::string png;
    png.resize(sizeof kSignature + (kHeaderDataSize + kChunkOverhead) + (bound + kChunkOverhead) + kChunkOverhead);
    auto* out = reinterpret_cast<unsigned char*>(png.data());
    std::size_t at = sizeof kSignature;
    std::memcpy(out, kSignature, sizeof kSignature);
    at += writeHeaderChunk(out + at, image, alpha);
    const std::size_t deflated = libdeflate_zlib_compress(compressor, rows.get(), filteredSize, out + at + 8, bound);
    if (deflated == 0)
        return std::nullopt;
    at += finishChunk(out + at, "IDAT", deflated);
    at += finishChunk(out + at, "IEND", 0);
    png.resize(at);
    return png;
}

} // namespace media
