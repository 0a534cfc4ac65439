// Whole JPEGs and PNGs are decoded without Qt's reader; what comes out must be what Qt's reader
// gave (the same pixels, format, orientation and colours), and what it refused stays refused.
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/media/PlainPngDecoder.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using media::Image;

namespace {

// Image::fromData as it was done through Qt alone.
QImage decodedByQt(const std::string& bytes)
{
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The buffer works on data through a pointer, so data has to outlive it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Turns the picture as its stored orientation asks, so the comparison is made on upright
    // pixels.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Settles on one of two 32-bit formats, depending on whether there is an alpha channel.
    // expectSameAsQt compares formats too, so this choice is part of what the direct decoding has
    // to reproduce.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QColorSpace space = image.colorSpace();
    // A picture without a colour profile has an invalid colour space, and its values are left as
    // they are; one already in sRGB is not converted either.
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

// Channels may differ by tolerance (rounding from 16 bits); the first mismatch is reported.
void expectSameAsQt(const std::string& bytes, int tolerance = 0)
{
    const QImage expected = decodedByQt(bytes);
    // A failed ASSERT leaves only this helper, so a caller that loops over cases goes on to its
    // next one.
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
    // JPEG loses detail at this quality, which doesn't matter here: both decoders are given the
    // same encoded bytes, and neither is compared with the source picture.
    image.save(&buffer, format, 90);
    return bytes.toStdString();
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts from all ones, takes the low
// bit first and is inverted at the end. 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is mixed in only for a set bit.
std::uint32_t crc32Of(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xFF would widen to 0xffffffff and upset the upper
        // bits, hence the cast.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the high byte first: 5 becomes 00 00 00 05.
std::string bigEndian32(std::uint32_t value)
{
    std::array<char, 4> out;
    qToBigEndian(value, out.data());
    return std::string(out.data(), 4);
}

// Lays out a chunk as length, type, data and CRC. The length counts the data alone, while the CRC
// covers the type as well, so an empty IEND has length 0 and still carries a CRC.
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
    // Completes the 13 bytes of IHDR: after the two sizes come bit depth, colour type, compression
    // method, filter method and interlacing.
    header += {char(bitDepth), char(colourType), 0, 0, char(interlaced ? 1 : 0)};
    // Gives h rows, each a filter byte and w copies of the pixel. Pixels are appended as whole
    // bytes, so depths below 8 bits can't be made this way.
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
            // Rounds up to the columns and rows a pass covers. At width 11 the second pass, which
            // starts at 4 and steps by 8, has (11 - 4 + 7) / 8 = 1 column. A pass without columns
            // or rows adds nothing, not even filter bytes.
            const int w = (width - p[0] + p[1] - 1) / p[1], h = (height - p[2] + p[3] - 1) / p[3];
            if (w > 0 && h > 0)
                raw += rowsOf(w, h);
        }
    }
    // qCompress writes the uncompressed length in four bytes ahead of the stream; IDAT must hold
    // the stream alone, so they are cut off.
    const QByteArray compressed = qCompress(QByteArray(raw.data(), static_cast<qsizetype>(raw.size()))).mid(4);  // zlib stream
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + extraChunks
        + pngChunk("IDAT", compressed.toStdString()) + pngChunk("IEND", "");
}

// Noise, so that every filter's predictions (and Paeth's ties) meet every kind of neighbour; the
// alpha is opaque, clear or partial in turn.
QImage noisyImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed start gives the same noise on each run, so a failing pixel can be found again.
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // Alpha changes in bands of four columns: 0 to 3 are opaque, 4 to 7 clear, 8 to 11
            // take their alpha from the noise, and then it starts over.
            const int alpha = (x / 4) % 3 == 0 ? 255 : (x / 4) % 3 == 1 ? 0 : int(state >> 24);
            // Few distinct values, so that neighbours are often equal.
            image.setPixel(x, y, qRgba(int(state >> 8) & 0xc0, int(state >> 14) & 0xe0, int(state >> 20) & 0x80, alpha));
        }
    }
    return image;
}

// Picks the neighbour closest to left + up - upLeft. For 10, 20 and 15 the estimate is 15 and the
// distances are 5, 5 and 0, so upLeft is taken. Ties go to left, then to up; a decoder with
// another order would rebuild different bytes, so the order of the comparisons matters.
int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

// The image's rows as a PNG stores them before deflate (RGBA or RGB bytes, not premultiplied),
// row y filtered with filters[y % filters.size()].
std::string filteredRows(const QImage& image, bool withAlpha, const std::vector<int>& filters)
{
    const QImage straight = image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // QImage pads RGB888 rows to a multiple of four bytes (111 becomes 112 at width 37). The
    // padding must stay out of the stream, so rowSize counts pixel bytes only and each row is
    // fetched by its scan line.
    const int pixelBytes = withAlpha ? 4 : 3, rowSize = straight.width() * pixelBytes;
    std::string out;
    const unsigned char* previous = nullptr;
    for (int y = 0; y < straight.height(); ++y) {
        const unsigned char* row = straight.constScanLine(y);
        const int filter = filters[static_cast<std::size_t>(y) % filters.size()];
        out += char(filter);
        for (int i = 0; i < rowSize; ++i) {
            // Left means the same channel one pixel back, hence the step of pixelBytes. Neighbours
            // outside the picture count as 0, as PNG has it for the first pixel and the first row.
            const int left = i >= pixelBytes ? row[i - pixelBytes] : 0, up = previous ? previous[i] : 0;
            const int upLeft = previous && i >= pixelBytes ? previous[i - pixelBytes] : 0;
            // A number other than 1 to 4 predicts 0. An unknown filter such as 5 is therefore
            // written like unfiltered data, with only its filter byte out of range.
            const int predicted = filter == 1 ? left : filter == 2 ? up : filter == 3 ? (left + up) / 2 : filter == 4 ? paeth(left, up, upLeft) : 0;
            // The prediction comes from the original bytes, not from those already filtered. The
            // difference wraps at 256: a byte of 3 predicted as 5 is stored as 254.
            out += char((row[i] - predicted) & 0xff);
        }
        previous = row;
    }
    return out;
}

// The stream ends with the Adler-32 checksum of raw, high byte first, which one of the tests below
// spoils.
std::string zlibStream(const std::string& raw)
{
    return qCompress(QByteArray(raw.data(), static_cast<qsizetype>(raw.size()))).mid(4).toStdString();
}

// What a PNG file is made of, so that a test can spoil one part of it.
struct PngParts {
    // The defaults describe 8-bit RGBA; file() writes what it is given and doesn't check that the
    // stream fits these values.
    int width = 0, height = 0, bitDepth = 8, colourType = 6;
    std::string before;   // chunks between IHDR and the pixels
    std::string stream;   // the zlib stream of the filtered rows
    int idatChunks = 1;   // the stream cut into this many IDAT chunks
    std::string between;  // chunks between the IDAT chunks (after the first)
    std::string after;    // chunks between the pixels and IEND
    bool withEnd = true;

    // Builds the file from the parts as they are now, computing lengths and CRCs afresh. A changed
    // part therefore still sits in a chunk with a matching CRC.
    std::string file() const
    {
        std::string header = bigEndian32(width) + bigEndian32(height);
        header += {char(bitDepth), char(colourType), 0, 0, 0};
        std::string out = std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + before;
        // The extra 1 keeps the count from going over idatChunks: 100 bytes in 7 chunks make
        // pieces of 15, six full ones and a last one of 10. With one chunk the piece is longer
        // than the stream and the loop runs once. A very short stream may give fewer chunks than
        // asked for, and an empty one gives none.
        const std::size_t piece = stream.size() / static_cast<std::size_t>(idatChunks) + 1;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            out += (at ? between : std::string()) + pngChunk("IDAT", stream.substr(at, piece));
        return out + after + (withEnd ? pngChunk("IEND", "") : std::string());
    }
};

PngParts partsOf(const QImage& image, bool withAlpha, const std::vector<int>& filters = {0, 1, 2, 3, 4})
{
    PngParts parts;
    parts.width = image.width();
    parts.height = image.height();
    // PNG's colour type 6 is RGB with alpha, 2 is RGB alone. It has to agree with the bytes per
    // pixel that filteredRows writes for the same flag.
    parts.colourType = withAlpha ? 6 : 2;
    parts.stream = zlibStream(filteredRows(image, withAlpha, filters));
    return parts;
}

// Takes ints because values above 127, such as 200, would be a narrowing error in a list of signed
// chars.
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
    // In the flat pictures the pixel bytes meet the extra chunk. Palette index 1 picks the second
    // entry (200, 150, 100). For RGB, tRNS names the colour 1, 2, 3 in two bytes per channel,
    // which is the colour of each pixel, so the whole picture is clear; for grey it names 8 while
    // the pixels are 7, so nothing turns clear.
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

// The plain PNGs (8-bit RGB and RGBA) are read without libpng: they must come out exactly as
// libpng gave them, through every filter, however the pixels are cut into chunks.
TEST(DirectDecoding, PlainPngsComeOutAsLibpngReadThem)
{
    const QImage noisy = noisyImage(37, 23);
    // The length is given because a zero byte separates keyword and text: 7 + 1 + 9 = 17.
    const std::string text = pngChunk("tEXt", std::string("Comment\0made here", 17));
    struct Case {
        const char* name;
        bool withAlpha;
        std::vector<int> filters;
        int idatChunks;
        std::string before, after;
    };
    const std::vector<Case> cases = {
        {"RGBA, every filter in turn", true, {0, 1, 2, 3, 4}, 1, {}, {}},
        {"RGB, every filter in turn", false, {4, 3, 2, 1, 0}, 1, {}, {}},
        {"RGBA, Paeth alone", true, {4}, 1, {}, {}},
        {"RGBA, average alone", true, {3}, 1, {}, {}},
        {"RGBA in many IDAT chunks with text around", true, {2, 4}, 7, text, text},
        {"RGB with an sRGB chunk", false, {1, 2}, 3, pngChunk("sRGB", bytes({0})), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngParts parts = partsOf(noisy, c.withAlpha, c.filters);
        parts.idatChunks = c.idatChunks;
        parts.before = c.before;
        parts.after = c.after;
        const std::string file = parts.file();
        // Asks the plain decoder directly, with a size limit too high to matter. Image::fromData
        // alone would prove little, since a file the plain decoder declined could still come out
        // right through libpng.
        ASSERT_TRUE(media::PlainPngDecoder::decode(file, std::numeric_limits<std::int64_t>::max())) << "read without libpng";
        expectSameAsQt(file);
    }
    // A fully clear pixel keeps no colour, as Qt's premultiplied pictures have it.
    QImage clear(3, 2, QImage::Format_ARGB32);
    clear.fill(qRgba(200, 100, 50, 0));
    // One opaque pixel among clear ones of the same colour: it must keep its colour while the
    // others lose theirs, so the clearing has to go by each pixel's alpha.
    clear.setPixel(1, 1, qRgba(200, 100, 50, 255));
    expectSameAsQt(partsOf(clear, true).file());
}

// Whatever is the least bit out of the plain way goes to libpng, which decides on it as before.
TEST(DirectDecoding, PlainPngReadingLeavesAnythingElseToLibpng)
{
    const QImage translucent = testsupport::gradientImage(21, 13, true);
    const PngParts plain = partsOf(translucent, true);
    // A stored row is one filter byte and four bytes a pixel: 1 + 4 * 21 = 85.
    const int width = translucent.width(), rowBytes = 1 + 4 * width;
    // Applies a change to a copy of the plain parts and returns the finished file. The chunk CRCs
    // are made after the change, so they match, and a refusal can't be put down to them.
    auto changed = [&plain](auto change) {
        PngParts parts = plain;
        change(parts);
        return parts.file();
    };
    std::string badCrc = plain.file();
    // Edited in the finished file, so the stored CRC stays as it was. The last 12 bytes are IEND
    // and the 4 before them the CRC of IDAT, so the byte 20 from the end is the first of the
    // stream's Adler-32; the compressed rows are untouched.
    badCrc[badCrc.size() - 20] ^= 0x01;  // a byte of the IDAT chunk's data
    std::string badAdler = plain.stream;
    badAdler.back() ^= 0x01;
    const std::string cut = changed([](PngParts& p) { p.withEnd = false; });
    // A lower-case first letter marks a chunk that readers may skip, so the digit is what is wrong
    // with this type. ABCD in the table below is the reverse: all letters, but its capital first
    // letter marks it as critical.
    const std::string oddChunkType = changed([](PngParts& p) { p.before = pngChunk("ab1d", "x"); });
    const std::string wrongChecksum = changed([&](PngParts& p) { p.stream = badAdler; });
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a CRC that does not match", badCrc},
        {"cut before IEND", cut},
        {"a row missing from the stream", changed([&](PngParts& p) {
             // Keeps 12 of the picture's 13 rows, 12 * 85 = 1,020 bytes. The stream itself is
             // complete and valid; it just ends too early for the height in IHDR.
             p.stream = zlibStream(filteredRows(translucent, true, {0}).substr(0, static_cast<std::size_t>(rowBytes) * 12));
         })},
        {"a row too many in the stream", changed([&](PngParts& p) {
             const std::string rows = filteredRows(translucent, true, {0});
             // Adds the first row once more, as a fourteenth.
             p.stream = zlibStream(rows + rows.substr(0, static_cast<std::size_t>(rowBytes)));
         })},
        {"bytes after the stream", changed([](PngParts& p) { p.stream += "xyz"; })},
        {"a zlib checksum that does not match", wrongChecksum},
        {"an unknown filter", changed([&](PngParts& p) { p.stream = zlibStream(filteredRows(translucent, true, {0, 5})); })},
        {"a chunk between the IDAT chunks", changed([](PngParts& p) {
             // Cut in three, because file() writes the between chunk only ahead of the second and
             // later pieces.
             p.idatChunks = 3;
             p.between = pngChunk("tEXt", std::string("a\0b", 3));
         })},
        {"a gamma chunk", changed([](PngParts& p) { p.before = pngChunk("gAMA", bigEndian32(45455)); })},
        {"a transparent colour", changed([](PngParts& p) {
             p.colourType = 2;
             p.before = pngChunk("tRNS", bytes({0, 1, 0, 2, 0, 3}));
         })},
        {"an unknown critical chunk", changed([](PngParts& p) { p.before = pngChunk("ABCD", "x"); })},
        {"a chunk type that is not letters", oddChunkType},
        {"sixteen bits", flatPng(5, 3, 16, 6, std::string(8, '\x40'))},
        {"grey", flatPng(5, 3, 8, 0, bytes({7}))},
        {"interlaced", flatPng(11, 9, 8, 6, bytes({200, 60, 30, 128}), {}, true)},
        {"only the signature", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"a damaged signature", [&] {
             std::string file = plain.file();
             file[1] = 'p';
             return file;
         }()},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        // An empty result here means only that the plain decoder declines the file;
        // Image::fromData may still read it through libpng.
        EXPECT_FALSE(media::PlainPngDecoder::decode(file, std::numeric_limits<std::int64_t>::max()));
    }
    // The limit counts decoded bytes at four a pixel. The picture takes 21 * 13 * 4 = 1,092, so a
    // limit of 1,091 has to refuse it. The multiplication starts from a 64-bit value to match the
    // parameter.
    EXPECT_FALSE(media::PlainPngDecoder::decode(plain.file(), std::int64_t{width} * translucent.height() * 4 - 1)) << "over the limit";
    // libpng's answers stand: a damaged picture is refused, the zlib checksum is not looked at.
    for (const auto& refused : {badCrc, cut, oddChunkType})
        EXPECT_FALSE(Image::fromData(refused));
    // The IDAT CRC was computed over the changed stream and matches, so the zlib checksum is all
    // that is wrong with this file.
    EXPECT_TRUE(Image::fromData(wrongChecksum));
}

TEST(DirectDecoding, SixteenBitPngsRoundToEightBits)
{
    const QImage translucent = testsupport::gradientImage(33, 21, true);
    for (const auto format : {QImage::Format_RGBA64, QImage::Format_Grayscale16}) {
        SCOPED_TRACE(format);
        expectSameAsQt(encodedByQt(translucent.convertToFormat(format), "png"), 1);
    }
    // The low bytes 80, 7f, 81 and 00 lie around the point where cutting off the low byte and
    // rounding to the nearest value part ways: 0x0081 is 0 when cut and 1 when rounded. One step
    // of tolerance admits either.
    expectSameAsQt(flatPng(5, 3, 16, 6, bytes({0x12, 0x80, 0xfe, 0x7f, 0x00, 0x81, 0x80, 0x00})), 1);
}

TEST(DirectDecoding, JpegsComeOutAsQtReadThemInEveryOrientation)
{
    // Orientations 5 to 8 swap width and height. As 45 x 23 is not square, a missed turn already
    // fails the size comparison.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        expectSameAsQt(testsupport::jpegBytes(45, 23, orientation));
    }
    const QImage gradient = testsupport::gradientImage(45, 23);
    const std::string jpeg = testsupport::jpegBytesOf(gradient, false);
    // Searches from the end for the marker that closes the picture, so that the two stray bytes
    // can be put between the compressed data and it.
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
    // Only labels the picture as sRGB, so the encoder has a profile to write; the pixel values
    // stay the same.
    flat.setColorSpace(QColorSpace::SRgb);
    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const std::string encoded = encodedByQt(flat, format);
        expectSameAsQt(encoded);
        const auto image = Image::fromData(encoded);
        ASSERT_TRUE(image);
        // expectSameAsQt compares size, format and pixels but not the colour space, so that is
        // checked here.
        EXPECT_EQ(image->pixels().image.colorSpace(), decodedByQt(encoded).colorSpace());
    }
}

TEST(DirectDecoding, KeepsQtsAllocationLimitForWholeDecodes)
{
    QImage flat(6000, 6000, QImage::Format_RGB32);  // 144 MB decoded, over Qt's 128 MB
    flat.fill(QColor(20, 40, 60));
    // The limit is about the decoded size: a single flat colour makes a small file, and it is
    // still refused.
    EXPECT_FALSE(Image::fromData(testsupport::jpegBytesOf(flat, false)));
    // 4000 x 4200 at 16 bits is 134 MB at the depth Qt's reader holds it in, 67 MB as 8 bits.
    EXPECT_FALSE(Image::fromData(flatPng(4000, 4200, 16, 2, std::string(6, '\x40'))));
}
