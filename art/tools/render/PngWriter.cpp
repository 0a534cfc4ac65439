/*
 * Builds a PNG file in memory from a QImage. The picture is converted to plain bytes in RGBA
 * order, reduced to RGB when no pixel needs alpha, filtered row by row, compressed into one zlib
 * stream and wrapped in the three chunks IHDR, IDAT and IEND. The header and the rows must come
 * from the same converted image, since a reader works out the row length from the header.
 */
#include "PngWriter.h"

#include <libdeflate.h>

#include <QtEndian>

#include <memory>

namespace {

// As fast as level 1 on the seed pictures and 13% smaller; level 6 saves 13% more at twice the time.
constexpr int kCompressionLevel = 3;
constexpr char kUpFilter = 2;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToBigEndian(value, buffer);
    bytes.append(buffer, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    qsizetype typeStart = png.size();
    png.append(type, 4);
    png.append(data);
    // The checksum covers the type and the data but not the length before them, hence the start
    // position taken after the length was appended.
    auto crc = libdeflate_crc32(0, png.constData() + typeStart, size_t(png.size() - typeStart));
    appendBigEndian(png, crc);
}

QByteArray header(const QImage& image, bool opaque)
{
    QByteArray data;
    appendBigEndian(data, quint32(image.width()));
    appendBigEndian(data, quint32(image.height()));
    data.append(char(8));              // bits a channel
    data.append(char(opaque ? 2 : 6)); // RGB or RGB with alpha
    data.append(3, char(0));           // deflate, adaptive filtering, no interlacing
    return data;
}

// Each row as its difference from the row above, behind its filter byte.
QByteArray filteredRows(const QImage& pixels)
{
    qsizetype rowBytes = pixels.bytesPerLine();
    // QImage pads its rows to a multiple of four bytes and PNG does not: an RGB row 5 pixels wide
    // uses 15 bytes of the 16 it occupies.
    qsizetype usedBytes = qsizetype(pixels.width()) * (pixels.depth() / 8);
    QByteArray rows;
    rows.resize((usedBytes + 1) * pixels.height());
    char* out = rows.data();
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constBits() + y * rowBytes;
        const uchar* above = y > 0 ? row - rowBytes : nullptr;
        *out++ = kUpFilter;
        // The subtraction wraps modulo 256, as PNG defines it: 3 under 250 is stored as 9, and the
        // reader gets 250 + 9 = 259, which is 3 again. The first row counts as lying under zeros
        // and is stored unchanged.
        for (qsizetype x = 0; x < usedBytes; ++x)
            *out++ = char(above ? uchar(row[x] - above[x]) : row[x]);
    }
    return rows;
}

QByteArray zlibCompressed(const QByteArray& raw)
{
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(kCompressionLevel));
    if (!compressor)
        return {};
    QByteArray compressed;
    // The bound is the largest size the output can reach, so the buffer suffices even for data
    // that does not shrink; it is cut to the written length afterwards.
    compressed.resize(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(raw.size()))));
    size_t written = libdeflate_zlib_compress(compressor.get(), raw.constData(), size_t(raw.size()), compressed.data(),
                                              size_t(compressed.size()));
    compressed.resize(qsizetype(written));
    return compressed;
}

// Expects four bytes a pixel with alpha last, and stops at the first pixel that is not fully
// opaque.
bool isOpaque(const QImage& rgba)
{
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (row[x * 4 + 3] != 255)
                return false;
        }
    }
    return true;
}

} // namespace

QByteArray PngWriter::encode(const QImage& image)
{
    if (image.isNull())
        return {};
    // PNG stores colours that are not multiplied by alpha, so premultiplied input is converted
    // back here; this format also fixes the byte order on any processor.
    QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    bool opaque = isOpaque(straight);
    QImage pixels = opaque ? straight.convertToFormat(QImage::Format_RGB888) : straight;
    QByteArray compressed = zlibCompressed(filteredRows(pixels));
    // A valid zlib stream is never empty, so an empty one means that the compressor could not be
    // had.
    if (compressed.isEmpty())
        return {};
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header(pixels, opaque));
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}
