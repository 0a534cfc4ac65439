/*
 * Makes the test pictures in memory and encodes them with Qt. One pair of ramp functions supplies
 * both the image pixels and the expected colours, so a pixel check compares against the same
 * arithmetic that drew the picture. JPEG orientation is added afterwards by splicing a hand-built
 * EXIF segment into the encoded bytes. Encoding and writing errors are reported as test failures,
 * not returned to the caller.
 */
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <fstream>

namespace testsupport {

namespace {

int channelRamp(int position, int extent)
{
    // Adding half the divisor rounds to nearest: for extent 16, position 1 gives (255 + 7) / 15 =
    // 17 and position 15 gives 255. An extent of 1 would divide by zero, so it yields 0.
    return extent > 1 ? (255 * position + (extent - 1) / 2) / (extent - 1) : 0;
}

int alphaAt(int x, int width)
{
    const int half = width / 2;
    const int threeQuarters = 3 * width / 4;
    if (x < half)
        return 255;
    if (x >= threeQuarters)
        return 0;
    // Cannot be zero here: if both bounds were equal, one of the returns above would have been
    // taken. For width 16 the bounds are 8 and 12, so x = 8, 9 and 11 give 255, 192 and 64.
    const int span = threeQuarters - half;
    return 255 - (255 * (x - half)) / span;
}

std::string encode(const QImage& image, const char* format, int quality, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        ADD_FAILURE() << "encoding a test picture failed: " << writer.errorString().toStdString();
    // After a failed write the test is marked as failed, but whatever bytes exist are still
    // returned.
    return bytes.toStdString();
}

void appendBigEndian16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>((value >> 8) & 0xff));
    out.push_back(static_cast<char>(value & 0xff));
}

void appendBigEndian32(std::string& out, unsigned value)
{
    appendBigEndian16(out, value >> 16);
    appendBigEndian16(out, value & 0xffff);
}

} // namespace

QColor gradientColourAt(int x, int y, int width, int height, bool withAlpha)
{
    return QColor(channelRamp(x, width), channelRamp(y, height), 64, withAlpha ? alphaAt(x, width) : 255);
}

QImage gradientImage(int width, int height, bool withAlpha)
{
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int green = channelRamp(y, height);
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(channelRamp(x, width), green, 64, withAlpha ? alphaAt(x, width) : 255);
    }
    return image;
}

std::string exifOrientationSegment(int exifOrientation)
{
    // TIFF header (big endian) + one IFD with a single SHORT entry: tag 0x0112 (orientation).
    std::string tiff = std::string("MM\0\x2a", 4);
    // The directory follows directly after the 8-byte header: four bytes of mark plus this offset.
    appendBigEndian32(tiff, 8);  // offset of IFD0
    appendBigEndian16(tiff, 1);  // entry count
    appendBigEndian16(tiff, 0x0112);
    appendBigEndian16(tiff, 3);  // SHORT
    appendBigEndian32(tiff, 1);  // value count
    // A SHORT sits in the first two bytes of the four-byte value field, hence the padding after
    // it.
    appendBigEndian16(tiff, static_cast<unsigned>(exifOrientation));
    appendBigEndian16(tiff, 0);  // padding of the 4-byte value field
    appendBigEndian32(tiff, 0);  // no next IFD

    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    std::string segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker: 26 bytes of TIFF data and the 6-byte
    // prefix make 32, so 34 is stored.
    appendBigEndian16(segment, static_cast<unsigned>(payload.size() + 2));
    return segment + payload;
}

std::string jpegBytes(int width, int height, int exifOrientation, int quality)
{
    std::string bytes = encode(gradientImage(width, height), "jpeg", quality);
    // The size check matters after a failed encoding, as inserting at 2 in a shorter string
    // throws.
    if (exifOrientation != 1 && bytes.size() > 2)
        bytes.insert(2, exifOrientationSegment(exifOrientation));
    return bytes;
}

std::string jpegBytesOf(const QImage& image, bool progressive)
{
    return encode(image, "jpeg", 90, progressive);
}

std::string pngBytes(int width, int height, bool withAlpha)
{
    QImage image = gradientImage(width, height, withAlpha);
    if (!withAlpha)
        image = image.convertToFormat(QImage::Format_RGB888);
    // Quality 80 is zlib level 1 in Qt's writer: quick, still compressed.
    return encode(image, "png", 80);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check flushes the buffer, so that late write errors are noticed too.
    out.close();
    if (!out)
        ADD_FAILURE() << "cannot write test file " << path;
}

} // namespace testsupport
