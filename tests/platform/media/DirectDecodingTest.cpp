// Whole JPEGs and PNGs are decoded without Qt's reader; what comes out must be what Qt's reader
// gave (the same pixels, format, orientation and colours), and what it refused stays refused.
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using media::Image;

namespace {

// Image::fromData as it was done through Qt alone.
QImage decodedByQt(const std::string& bytes)
{
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

// Channels may differ by tolerance (rounding from 16 bits); the first mismatch is reported.
void expectSameAsQt(const std::string& bytes, int tolerance = 0)
{
    const QImage expected = decodedByQt(bytes);
    ASSERT_FALSE(expected.isNull()) << "Qt reads the fixture";
    const auto image = Image::fromData(bytes);
    ASSERT_TRUE(image);
    const QImage& actual = image->pixels().image;
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(actual.format(), expected.format());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            const bool near = std::abs(qRed(a) - qRed(e)) <= tolerance && std::abs(qGreen(a) - qGreen(e)) <= tolerance
                && std::abs(qBlue(a) - qBlue(e)) <= tolerance && std::abs(qAlpha(a) - qAlpha(e)) <= tolerance;
            if (!near) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": 0x" << std::hex << a << " where Qt gave 0x" << e;
                return;
            }
        }
    }
}

std::string encodedByQt(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes.toStdString();
}

std::uint32_t crc32Of(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian32(std::uint32_t value)
{
    std::array<char, 4> out;
    qToBigEndian(value, out.data());
    return std::string(out.data(), 4);
}

std::string pngChunk(const char* type, const std::string& data)
{
    const std::string typed = type + data;
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed + bigEndian32(crc32Of(typed));
}

// A hand-made PNG of width x height whose every pixel is the bytes pixel (as the colour type
// stores them), with extra chunks before the pixels; interlaced as Adam7 when asked.
std::string flatPng(int width, int height, int bitDepth, int colourType, const std::string& pixel,
                    const std::string& extraChunks = {}, bool interlaced = false)
{
    std::string header = bigEndian32(width) + bigEndian32(height);
    header += {char(bitDepth), char(colourType), 0, 0, char(interlaced ? 1 : 0)};
    auto rowsOf = [&pixel](int w, int h) {
        std::string raw;
        for (int y = 0; y < h; ++y) {
            raw += '\0';  // no filter
            for (int x = 0; x < w; ++x)
                raw += pixel;
        }
        return raw;
    };
    std::string raw;
    if (!interlaced) {
        raw = rowsOf(width, height);
    } else {
        // Adam7 passes: start and step in x and y.
        const int passes[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) {
            const int w = (width - p[0] + p[1] - 1) / p[1], h = (height - p[2] + p[3] - 1) / p[3];
            if (w > 0 && h > 0)
                raw += rowsOf(w, h);
        }
    }
    const QByteArray compressed = qCompress(QByteArray(raw.data(), static_cast<qsizetype>(raw.size()))).mid(4);  // zlib stream
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + extraChunks
        + pngChunk("IDAT", compressed.toStdString()) + pngChunk("IEND", "");
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += char(v);
    return out;
}

} // namespace

TEST(DirectDecoding, PngsComeOutAsQtReadThem)
{
    const QImage translucent = testsupport::gradientImage(33, 21, true);
    QImage palette = translucent.convertToFormat(QImage::Format_Indexed8);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"RGB", testsupport::pngBytes(37, 19, false)},
        {"RGBA", testsupport::pngBytes(37, 19, true)},
        {"grey", encodedByQt(translucent.convertToFormat(QImage::Format_Grayscale8), "png")},
        {"one-bit", encodedByQt(translucent.convertToFormat(QImage::Format_Mono), "png")},
        {"palette with transparency", encodedByQt(palette, "png")},
        {"grey with alpha", flatPng(5, 3, 8, 4, bytes({90, 100}))},
        {"palette without transparency", flatPng(5, 3, 8, 3, bytes({1}), pngChunk("PLTE", bytes({10, 20, 30, 200, 150, 100})))},
        {"RGB with a transparent colour", flatPng(5, 3, 8, 2, bytes({1, 2, 3}), pngChunk("tRNS", bytes({0, 1, 0, 2, 0, 3})))},
        {"grey with a transparent value", flatPng(5, 3, 8, 0, bytes({7}), pngChunk("tRNS", bytes({0, 8})))},
        {"sRGB chunk", flatPng(5, 3, 8, 2, bytes({200, 60, 30}), pngChunk("sRGB", bytes({0})))},
        {"gamma (left to Qt)", flatPng(5, 3, 8, 2, bytes({200, 60, 30}), pngChunk("gAMA", bigEndian32(100000)))},
        {"interlaced (left to Qt)", flatPng(11, 9, 8, 6, bytes({200, 60, 30, 128}), {}, true)},
    };
    for (const auto& [name, encoded] : cases) {
        SCOPED_TRACE(name);
        expectSameAsQt(encoded);
    }
}

TEST(DirectDecoding, SixteenBitPngsRoundToEightBits)
{
    const QImage translucent = testsupport::gradientImage(33, 21, true);
    for (const auto format : {QImage::Format_RGBA64, QImage::Format_Grayscale16}) {
        SCOPED_TRACE(format);
        expectSameAsQt(encodedByQt(translucent.convertToFormat(format), "png"), 1);
    }
    expectSameAsQt(flatPng(5, 3, 16, 6, bytes({0x12, 0x80, 0xfe, 0x7f, 0x00, 0x81, 0x80, 0x00})), 1);
}

TEST(DirectDecoding, JpegsComeOutAsQtReadThemInEveryOrientation)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        expectSameAsQt(testsupport::jpegBytes(45, 23, orientation));
    }
    const QImage gradient = testsupport::gradientImage(45, 23);
    const std::string jpeg = testsupport::jpegBytesOf(gradient, false);
    const auto endMarker = jpeg.rfind("\xff\xd9");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"grey", testsupport::jpegBytesOf(gradient.convertToFormat(QImage::Format_Grayscale8), false)},
        {"progressive", testsupport::jpegBytesOf(gradient, true)},
        {"stray bytes before the end marker", jpeg.substr(0, endMarker) + "\x12\x34" + jpeg.substr(endMarker)},
    };
    for (const auto& [name, encoded] : cases) {
        SCOPED_TRACE(name);
        expectSameAsQt(encoded);
    }
}

TEST(DirectDecoding, AnSrgbProfileNeedsNoConversion)
{
    QImage flat(8, 8, QImage::Format_RGB32);
    flat.fill(QColor(70, 190, 90));
    flat.setColorSpace(QColorSpace::SRgb);
    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const std::string encoded = encodedByQt(flat, format);
        expectSameAsQt(encoded);
        const auto image = Image::fromData(encoded);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels().image.colorSpace(), decodedByQt(encoded).colorSpace());
    }
}

TEST(DirectDecoding, KeepsQtsAllocationLimitForWholeDecodes)
{
    QImage flat(6000, 6000, QImage::Format_RGB32);  // 144 MB decoded, over Qt's 128 MB
    flat.fill(QColor(20, 40, 60));
    EXPECT_FALSE(Image::fromData(testsupport::jpegBytesOf(flat, false)));
    // 4000 x 4200 at 16 bits is 134 MB at the depth Qt's reader holds it in, 67 MB as 8 bits.
    EXPECT_FALSE(Image::fromData(flatPng(4000, 4200, 16, 2, std::string(6, '\x40'))));
}
