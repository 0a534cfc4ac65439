/*
 * Checks the PNG encoder in two ways: by decoding its output and comparing pixels exactly, and by
 * reading the bytes for chunk order, size and colour type. The pictures are random noise from
 * fixed seeds, so a failure can be repeated. Separate generators make premultiplied, opaque and
 * straight pixels, because the file always holds straight colour and the way there differs for
 * each of them.
 */
#include "platform/media/PngEncoder.h"

#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "tests/support/TestPictures.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using media::Image;
using media::PngEncoder;
using RowFilter = media::PngEncoder::RowFilter;

// Premultiplied pixels of every kind: opaque, clear, and every level of alpha between, with
// colour values up to the alpha (what premultiplication allows).
QImage randomPremultiplied(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // About a quarter of the pixels are opaque and a quarter clear; the other half take a
            // random alpha.
            const int pick = int(random() % 4);
            const int alpha = pick == 0 ? 255 : pick == 1 ? 0 : int(random() % 256);
            auto channel = [&] { return alpha == 0 ? 0 : int(random() % unsigned(alpha + 1)); };
            // Separate initialisers run in the order written. As arguments of one call they could
            // be drawn in any order, and the same seed would not give the same picture everywhere.
            const int red = channel(), green = channel(), blue = channel();
            line[x] = qRgba(red, green, blue, alpha);
        }
    }
    return image;
}

QImage randomOpaque(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    return image;
}

// Each byte is made unsigned before it is widened; where char is signed, a value of 0x80 or more
// would otherwise fill the higher bits with ones. The caller must make sure that four bytes are
// there.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16
        | std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// The chunk types in file order; "?" when a length runs past the end.
std::vector<std::string> chunkTypes(const std::string& png)
{
    std::vector<std::string> types;
    // Chunks start after the 8-byte signature. Each has 12 bytes besides its data: length, type
    // and checksum. IHDR holds 13 bytes of data, so the second chunk starts at 8 + 12 + 13 = 33.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(png, at);
        types.push_back(png.substr(at + 4, 4));
        at += 12 + std::size_t(length);
    }
    if (at != png.size())
        types.push_back("?");
    return types;
}

TEST(PngEncoder, DecodesBackToTheSamePixelsAtEverySizeAndFilter)
{
    struct Case {
        int width;
        int height;
        bool alpha;
    };
    const Case cases[] = {
        {1, 1, false}, {1, 1, true}, {3, 5, false}, {3, 5, true}, {641, 17, false}, {641, 17, true}, {1, 40, true},
    };
    for (const auto& item : cases) {
        // The seed comes from the size, so a case has the same pixels in every run: 641 x 17 uses
        // 641 * 7 + 17 = 4504.
        const QImage original = item.alpha ? randomPremultiplied(item.width, item.height, item.width * 7 + item.height)
                                           : randomOpaque(item.width, item.height, item.width * 7 + item.height);
        // Sub predicts from the pixel to the left and Up from the one above, with zero where there
        // is none. The 1 x 1 and one-pixel-wide cases test those edges.
        for (auto filter : {RowFilter::None, RowFilter::Sub, RowFilter::Up}) {
            SCOPED_TRACE(std::to_string(item.width) + "x" + std::to_string(item.height) + (item.alpha ? " alpha" : " opaque")
                         + " filter " + std::to_string(int(filter)));
            const auto png = PngEncoder::encode(original, {filter, 1});
            ASSERT_TRUE(png);
            const auto decoded = Image::fromData(*png);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->hasAlpha(), item.alpha);
            // Premultiplied colour is divided by its alpha for the file and multiplied again on
            // decoding, and the rounding of both steps together must give back the same values.
            EXPECT_EQ(decoded->pixels().image, original);
        }
    }
}

TEST(PngEncoder, WritesRgbForOpaquePicturesAndRgbaOtherwiseInThreeChunks)
{
    for (bool alpha : {false, true}) {
        const auto png = Image::fromData(testsupport::pngBytes(33, 9, alpha))->pngData();
        ASSERT_TRUE(png);
        EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(chunkTypes(*png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        // IHDR data starts at 16, after the signature (8), the length (4) and the type (4). Width
        // is at 16, height at 20, bit depth at 24 and colour type at 25, where 2 means RGB and 6
        // RGBA.
        EXPECT_EQ(bigEndian(*png, 16), 33u);
        EXPECT_EQ(bigEndian(*png, 20), 9u);
        EXPECT_EQ(int(std::uint8_t((*png)[24])), 8) << "bits a channel";
        EXPECT_EQ(int(std::uint8_t((*png)[25])), alpha ? 6 : 2) << "colour type";
    }
}

// Straight pixels of every kind, a colour under clear pixels included.
QImage randomStraight(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned pick = random() % 3;
            const unsigned alpha = pick == 0 ? 255 : pick == 1 ? 0 : random() % 256;
            line[x] = (alpha << 24) | (random() & 0xffffffu);
        }
    }
    return image;
}

// Goes through ARGB32 so that the alpha is the top byte of each pixel whatever format came in. The
// picture is taken by value and detached on the first write, so the caller's copy keeps its alpha.
QImage opaque(QImage image, QImage::Format format)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image.convertToFormat(format);
}

TEST(PngEncoder, WritesRgbWheneverEveryPixelIsOpaqueAndStraightPixelsAsTheyAre)
{
    struct Case {
        const char* what;
        QImage image;
        int colourType;
        // What decoding the file must give back exactly, in its format.
        QImage expected;
    };
    const QImage straight = randomStraight(23, 11, 5);
    const QImage premultiplied = randomPremultiplied(23, 11, 6);
    const Case cases[] = {
        {"opaque premultiplied", opaque(premultiplied, QImage::Format_ARGB32_Premultiplied), 2,
         opaque(premultiplied, QImage::Format_ARGB32)},
        {"opaque straight", opaque(straight, QImage::Format_ARGB32), 2, opaque(straight, QImage::Format_ARGB32)},
        {"opaque with alpha bytes", opaque(straight, QImage::Format_RGBA8888), 2, opaque(straight, QImage::Format_ARGB32)},
        {"packed RGB", opaque(straight, QImage::Format_RGB888), 2, opaque(straight, QImage::Format_ARGB32)},
        {"straight", straight, 6, straight},
        {"straight bytes", straight.convertToFormat(QImage::Format_RGBA8888), 6, straight},
        {"premultiplied bytes", premultiplied.convertToFormat(QImage::Format_RGBA8888_Premultiplied), 6, premultiplied},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const auto png = PngEncoder::encode(item.image);
        ASSERT_TRUE(png);
        EXPECT_EQ(int(std::uint8_t((*png)[25])), item.colourType);
        // Read by Qt directly, so the straight pixels of the file can be compared as they are. A
        // premultiplied picture would have lost the colours under clear pixels.
        const QImage decoded = QImage::fromData(QByteArray::fromStdString(*png), "png");
        ASSERT_FALSE(decoded.isNull());
        // Compared in the expected picture's format: exact straight values for the straight cases,
        // premultiplied values for the last one.
        EXPECT_EQ(decoded.convertToFormat(item.expected.format()), item.expected);
    }
    // A null picture has no pixels to write and gives no file.
    EXPECT_FALSE(PngEncoder::encode(QImage()));
}

} // namespace
