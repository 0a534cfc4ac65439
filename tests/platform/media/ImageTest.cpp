/*
 * Builds encoded pictures, hands them to media::Image and compares what comes back in size, pixel
 * format and colour, then encodes images again and reads the result. A known gradient serves as
 * the yardstick: its colour can be computed for a stored position, so a test maps a result pixel
 * back to the stored picture and compares there, with a tolerance where JPEG or scaling blurs the
 * values. Size assertions come before pixel lookups, because a lookup in a picture of the wrong
 * size would say nothing about orientation or scaling. The tests share no state; one goes through
 * files in a temporary folder, the others stay in memory.
 */
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

using media::Image;
using PixelSize = media::Image::PixelSize;

namespace {

QColor pixelAt(const Image& image, int x, int y)
{
    // fromRgba keeps the alpha, which the plain QColor(QRgb) constructor would replace with 255;
    // the PNG round trip relies on it to see a transparent pixel.
    return QColor::fromRgba(image.pixels().image.pixel(x, y));
}

// JPEG and scaling blur a gradient a little; a wrong corner is off by about 255.
void expectNear(const QColor& actual, const QColor& expected, int tolerance = 24)
{
    // Alpha is not compared, so a test that cares about transparency has to check it separately.
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

std::string withEncodedColourSpace(QImage image, const QColorSpace& space, const char* format)
{
    // Tagging does not convert: the pixel values stay as they are and only their meaning changes,
    // so the encoder writes the same numbers plus a profile. The image is taken by value, which
    // leaves the caller's picture untagged.
    image.setColorSpace(space);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes.toStdString();
}

// The stored pixel that EXIF orientation o shows at upright (x, y); stored size width x height.
QPoint storedPixelShownAt(int o, int x, int y, int width, int height)
{
    // Orientations 5 to 8 swap the axes, so there x runs below the stored height and y below the
    // stored width. Example for a stored 60 x 40 and orientation 6: upright (0, 0) gives (0, 39),
    // the stored bottom-left, and upright (39, 0) gives (0, 0), the stored top-left.
    switch (o) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    case 6: return {y, height - 1 - x};
    case 7: return {width - 1 - y, height - 1 - x};
    case 8: return {width - 1 - y, x};
    default: return {x, y};
    }
}

std::string app2IccSegment(const QByteArray& chunk, int sequence, int count)
{
    // The explicit 12 keeps the NUL that ends the identifier, which a plain C string conversion
    // would drop. Sequence numbers start at 1, and each segment of a profile repeats the total
    // count.
    const std::string payload = std::string("ICC_PROFILE\0", 12) + char(sequence) + char(count) + chunk.toStdString();
    const auto length = payload.size() + 2;
    // The big-endian length counts its own two bytes but not the marker. A chunk of 250 bytes
    // makes a payload of 264 and a length of 266, stored as 0x01 0x0a. Two bytes cap the length at
    // 65535, so a chunk may hold at most 65519 bytes.
    return std::string("\xff\xe2", 2) + char(length >> 8) + char(length & 0xff) + payload;
}

// libturbojpeg writes four-component pictures as Adobe YCCK, which it cannot decode to RGB itself.
std::string cmykJpeg(int width, int height)
{
    // One value in all four channels gives a flat picture; the test that uses it checks size and
    // format, not colour.
    std::vector<unsigned char> cmyk(static_cast<std::size_t>(width) * height * 4, 40);
    tjhandle compressor = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means tightly packed rows. Since out starts as null, libturbojpeg allocates the
    // buffer itself, which is why it must go back through tjFree after the bytes have been copied.
    // A failed compression yields an empty string for the caller to assert on.
    const bool failed = tjCompress2(compressor, cmyk.data(), width, 0, height, TJPF_CMYK, &out, &size, TJSAMP_420, 90, 0) != 0;
    std::string bytes = failed ? std::string() : std::string(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(compressor);
    return bytes;
}


// A flat picture of one colour that visibly moves when read as Display P3, and that colour in sRGB.
std::pair<QImage, QColor> flatDisplayP3Picture(int side)
{
    const QColor stored(70, 190, 90);
    QImage flat(side, side, QImage::Format_RGB32);
    flat.fill(stored);
    // The picture itself carries no profile; callers embed one, or leave it out to see the stored
    // values unchanged.
    return {flat, QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb).map(stored)};
}

} // namespace

TEST(ImageDecoding, RecognisesContentWhateverTheFileName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two names contradict their content and the third has no suffix, so a reader that trusted the
    // suffix would pick the wrong decoder or none.
    const std::string jpegAsPng = QDir(folder.path()).filePath("photo.png").toStdString();
    const std::string pngAsJpeg = QDir(folder.path()).filePath("frame.jpg").toStdString();
    const std::string noSuffix = QDir(folder.path()).filePath("picture").toStdString();
    testsupport::writeFile(jpegAsPng, testsupport::jpegBytes(40, 30));
    testsupport::writeFile(pngAsJpeg, testsupport::pngBytes(20, 10, true));
    testsupport::writeFile(noSuffix, testsupport::jpegBytes(8, 6));

    const auto jpeg = Image::fromFile(jpegAsPng);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->pixelSize(), (PixelSize{40, 30}));
    EXPECT_FALSE(jpeg->hasAlpha());

    const auto png = Image::fromFile(pngAsJpeg);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixelSize(), (PixelSize{20, 10}));
    EXPECT_TRUE(png->hasAlpha());

    EXPECT_TRUE(Image::fromFile(noSuffix));
    EXPECT_FALSE(Image::fromFile(QDir(folder.path()).filePath("missing.jpg").toStdString()));
}

TEST(ImageDecoding, GivesOnlyTheTwoFastPixelFormats)
{
    const auto opaque = Image::fromData(testsupport::pngBytes(16, 16, false));
    const auto translucent = Image::fromData(testsupport::pngBytes(16, 16, true));
    const auto jpeg = Image::fromData(testsupport::jpegBytes(16, 16));
    ASSERT_TRUE(opaque && translucent && jpeg);
    // The presence of alpha decides the format: a PNG without it ends up in the same format as a
    // JPEG, and only the translucent one is premultiplied.
    EXPECT_EQ(opaque->pixels().image.format(), QImage::Format_RGB32);
    EXPECT_EQ(translucent->pixels().image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(jpeg->pixels().image.format(), QImage::Format_RGB32);
}

TEST(ImageDecoding, ScaleGivesTheSizeInPoints)
{
    const auto image = Image::fromData(testsupport::pngBytes(64, 30, false), 2);
    ASSERT_TRUE(image);
    // Points are pixels divided by the scale: 64 / 2 = 32 and 30 / 2 = 15.
    EXPECT_FLOAT_EQ(image->width(), 32);
    EXPECT_FLOAT_EQ(image->height(), 15);
    EXPECT_FLOAT_EQ(image->scale(), 2);
}

TEST(ImageDecoding, ConvertsAnEmbeddedProfileToSrgb)
{
    const auto [flat, expected] = flatDisplayP3Picture(8);
    const QColor stored = flat.pixelColor(0, 0);
    // Guards the test itself. A summed shift above 20 means that red or green moves by more than
    // 10, well past the tolerance of 3 below, so a decoder that ignores the profile cannot pass.
    ASSERT_GT(std::abs(expected.green() - stored.green()) + std::abs(expected.red() - stored.red()), 20)
        << "the test colour must move in conversion";

    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const auto p3 = Image::fromData(withEncodedColourSpace(flat, QColorSpace::DisplayP3, format));
        ASSERT_TRUE(p3);
        expectNear(pixelAt(*p3, 4, 4), expected, 3);
    }
    // Without a profile the values are taken as they are.
    const auto plain = Image::fromData(testsupport::pngBytes(8, 8, false));
    ASSERT_TRUE(plain);
    // PNG is lossless and no conversion takes place, so the comparison can be exact.
    EXPECT_EQ(pixelAt(*plain, 0, 0), testsupport::gradientColourAt(0, 0, 8, 8));
}

TEST(ImageDecoding, AppliesTheStoredOrientation)
{
    // Stored 60 x 40; orientation 6 means "rotate 90 degrees clockwise to show".
    const auto image = Image::fromData(testsupport::jpegBytes(60, 40, 6));
    ASSERT_TRUE(image);
    // The quarter turn swaps the sides, and the corner lookups below are only meaningful in a 40 x
    // 60 picture.
    ASSERT_EQ(image->pixelSize(), (PixelSize{40, 60}));
    // The stored bottom-left (green) ends up top-left, the stored top-left (dark) top-right.
    expectNear(pixelAt(*image, 1, 1), testsupport::gradientColourAt(0, 39, 60, 40));
    // Upright (38, 1) shows stored (1, 1), next to the top-left corner. Samples sit a pixel or so
    // inside the edges, and the default tolerance absorbs that offset together with the JPEG blur.
    expectNear(pixelAt(*image, 38, 1), testsupport::gradientColourAt(0, 0, 60, 40));
    // Upright (1, 58) shows stored (58, 38), next to the bottom-right corner. With three corners
    // fixed, a mirrored result cannot pass for a rotated one.
    expectNear(pixelAt(*image, 1, 58), testsupport::gradientColourAt(59, 39, 60, 40));
}

TEST(ImageDecoding, RefusesWhatIsNoWholePicture)
{
    const std::string jpeg = testsupport::jpegBytes(64, 64);
    const std::string png = testsupport::pngBytes(64, 64, false);
    std::string jpegWithBrokenScan = jpeg;
    jpegWithBrokenScan.resize(jpeg.size() - 2);  // EOI marker gone
    std::string pngWithBadHeader = png;
    // Signature, chunk length and chunk type take 16 bytes, so offset 17 is the second byte of the
    // width, and the flip turns 64 into 4194368.
    pngWithBadHeader[17] ^= 0x40;  // inside IHDR: its CRC no longer matches

    // The cuts run from a bare signature to a file that lacks only its ending. The 12 bytes taken
    // off one PNG are its whole IEND chunk: length, type and CRC, with no data between them.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "this is not a picture at all"},
        {"JPEG signature only", jpeg.substr(0, 3)},
        {"JPEG header only", jpeg.substr(0, 300)},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG without its end marker", jpegWithBrokenScan},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG without its last chunk", png.substr(0, png.size() - 12)},
        {"PNG with a corrupt header", pngWithBadHeader},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Image::fromData(bytes));
        // Thumbnails have to be as strict as the full decode; a partly filled thumbnail would
        // otherwise pass for a real picture.
        EXPECT_FALSE(Image::thumbnailFromData(bytes, 16));
    }
    EXPECT_FALSE(Image::pixelSizeOfData(""));
    EXPECT_FALSE(Image::pixelSizeOfData("this is not a picture at all"));
}

TEST(ImagePixelSize, ComesFromTheHeaderUpright)
{
    const std::string jpeg = testsupport::jpegBytes(300, 200);
    EXPECT_EQ(Image::pixelSizeOfData(jpeg), (PixelSize{300, 200}));
    // The extra 16 bytes cover the scan's own header, 14 bytes with its marker for three
    // components, and almost nothing of the compressed data.
    const std::string headerOnly = jpeg.substr(0, jpeg.find("\xff\xda") + 16);  // up to the first scan
    EXPECT_EQ(Image::pixelSizeOfData(headerOnly), (PixelSize{300, 200})) << "the header suffices";
    // Orientation 8 is a quarter turn and swaps the sides, while 3 is a half turn and leaves them
    // alone. The reported size therefore matches what a full decode would give.
    EXPECT_EQ(Image::pixelSizeOfData(testsupport::jpegBytes(300, 200, 8)), (PixelSize{200, 300}));
    EXPECT_EQ(Image::pixelSizeOfData(testsupport::jpegBytes(300, 200, 3)), (PixelSize{300, 200}));
    EXPECT_EQ(Image::pixelSizeOfData(testsupport::pngBytes(31, 17, true)), (PixelSize{31, 17}));
}

// Width and height are those of the stored picture, expected is the upright result; for
// orientations 5 to 8 the two have swapped sides.
struct ThumbnailCase {
    int width;
    int height;
    int orientation;
    int maxPixelSize;
    PixelSize expected;
};

class ImageThumbnailSize : public testing::TestWithParam<ThumbnailCase> {};

TEST_P(ImageThumbnailSize, FitsTheLongerSideKeepingTheAspect)
{
    const ThumbnailCase& c = GetParam();
    const auto fromJpeg = Image::thumbnailFromData(testsupport::jpegBytes(c.width, c.height, c.orientation), c.maxPixelSize);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->pixelSize(), c.expected);
    // A thumbnail is measured in plain pixels, so its size in points equals its pixel size.
    EXPECT_FLOAT_EQ(fromJpeg->scale(), 1);
    // The PNG helper is given no orientation, so only the unrotated cases can be repeated with it.
    // They also show that alpha survives the scaling.
    if (c.orientation == 1) {
        const auto fromPng = Image::thumbnailFromData(testsupport::pngBytes(c.width, c.height, true), c.maxPixelSize);
        ASSERT_TRUE(fromPng);
        EXPECT_EQ(fromPng->pixelSize(), c.expected);
        EXPECT_TRUE(fromPng->hasAlpha());
    }
}

// The shorter side is its stored length times the limit over the longer side, rounded: 1536 * 300
// / 2048 = 225. For 2000 x 3 that is 0.15, which would round to 0 and is held at 1. The same
// stored 960 x 640 gives 200 x 300 when turned, but 300 x 200 under orientation 3.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageThumbnailSize,
    testing::Values(ThumbnailCase{640, 960, 1, 300, {200, 300}},
                    ThumbnailCase{640, 320, 1, 200, {200, 100}},
                    ThumbnailCase{1536, 2048, 1, 300, {225, 300}},
                    ThumbnailCase{100, 80, 1, 300, {100, 80}},    // within the limit: kept
                    ThumbnailCase{300, 300, 1, 300, {300, 300}},  // exactly at the limit
                    ThumbnailCase{301, 150, 1, 100, {100, 50}},   // 49.8 rounds up
                    ThumbnailCase{300, 151, 1, 100, {100, 50}},   // 50.3 rounds down
                    ThumbnailCase{2000, 3, 1, 100, {100, 1}},     // never below one pixel
                    ThumbnailCase{960, 640, 6, 300, {200, 300}},  // rotated: upright is portrait
                    ThumbnailCase{960, 640, 5, 300, {200, 300}},
                    ThumbnailCase{960, 640, 8, 300, {200, 300}},
                    ThumbnailCase{960, 640, 3, 300, {300, 200}}));

TEST(ImageThumbnail, RotatedPhotoComesOutUprightAndUndistorted)
{
    // Stored 960 x 640 landscape, shown as a 640 x 960 portrait.
    const auto thumbnail = Image::thumbnailFromData(testsupport::jpegBytes(960, 640, 6), 300);
    ASSERT_TRUE(thumbnail);
    ASSERT_EQ(thumbnail->pixelSize(), (PixelSize{200, 300}));
    // Upright (x, y) shows stored (y', 639 - x') scaled: red follows the upright rows, green the
    // columns from the right. A thumbnail squashed before rotation would misplace the ramps.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {197, 2}, {100, 150}, {2, 297}, {50, 225}}) {
        SCOPED_TRACE(testing::Message() << "upright pixel " << x << "," << y);
        // Maps thumbnail rows 0..299 onto stored columns 0..959 so that both ends meet; adding
        // 149, half the divisor, rounds to the nearest. Row 150 gives (143850 + 149) / 299 = 481.
        const int storedX = (y * 959 + 149) / 299;
        // The same mapping for columns 0..199 onto stored rows, counted from the bottom because of
        // the clockwise turn: column 100 gives 321, hence row 639 - 321 = 318.
        const int storedY = 639 - (x * 639 + 99) / 199;
        expectNear(pixelAt(*thumbnail, x, y), testsupport::gradientColourAt(storedX, storedY, 960, 640), 12);
    }
}

TEST(ImageThumbnail, EveryOrientationComesOutUpright)
{
    constexpr int kWidth = 96, kHeight = 64;  // shrunk to 48 x 32 (or 32 x 48) upright
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(testing::Message() << "orientation " << o);
        const auto thumbnail = Image::thumbnailFromData(testsupport::jpegBytes(kWidth, kHeight, o), 48);
        ASSERT_TRUE(thumbnail);
        // Orientations 5 to 8 exchange width and height, 1 to 4 only mirror or turn by 180
        // degrees.
        const bool turned = o >= 5;
        ASSERT_EQ(thumbnail->pixelSize(), turned ? (PixelSize{32, 48}) : (PixelSize{48, 32}));
        const int uprightWidth = turned ? kHeight : kWidth, uprightHeight = turned ? kWidth : kHeight;
        const int w = thumbnail->pixelWidth(), h = thumbnail->pixelHeight();
        // Three corners are enough to tell all eight orientations apart, since the fourth follows
        // from them.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {w - 2, 1}, {1, h - 2}}) {
            // First scales the thumbnail position up to the full upright picture, rounding to the
            // nearest, then maps it to the stored one. For orientation 6, (30, 1) in 32 x 48
            // becomes upright (61, 2) and stored (2, 2).
            const QPoint stored = storedPixelShownAt(o, (x * (uprightWidth - 1) + (w - 1) / 2) / (w - 1),
                                                     (y * (uprightHeight - 1) + (h - 1) / 2) / (h - 1), kWidth, kHeight);
            expectNear(pixelAt(*thumbnail, x, y), testsupport::gradientColourAt(stored.x(), stored.y(), kWidth, kHeight), 16);
        }
    }
}

TEST(ImageThumbnail, ConvertsAnEmbeddedProfileToSrgb)
{
    const auto [flat, expected] = flatDisplayP3Picture(64);
    const std::string plain = testsupport::jpegBytesOf(flat, false);
    const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QByteArray head = profile.left(profile.size() / 2), tail = profile.mid(profile.size() / 2);

    // The first two bytes of a JPEG are its start marker, so the segments are spliced in right
    // behind it. In the last case file order and sequence numbers disagree, and only joining by
    // number rebuilds the profile.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"one chunk", withEncodedColourSpace(flat, QColorSpace::DisplayP3, "jpeg")},
        {"two chunks", plain.substr(0, 2) + app2IccSegment(head, 1, 2) + app2IccSegment(tail, 2, 2) + plain.substr(2)},
        {"two chunks out of order", plain.substr(0, 2) + app2IccSegment(tail, 2, 2) + app2IccSegment(head, 1, 2) + plain.substr(2)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto thumbnail = Image::thumbnailFromData(bytes, 16);
        ASSERT_TRUE(thumbnail);
        // A flat picture looks the same after any scaling, so the narrow tolerance tests the
        // colour conversion alone.
        expectNear(pixelAt(*thumbnail, 8, 8), expected, 3);
    }
    // A chunk missing: the profile is unusable and the values are taken as they are.
    const auto incomplete = Image::thumbnailFromData(plain.substr(0, 2) + app2IccSegment(head, 1, 2) + plain.substr(2), 16);
    ASSERT_TRUE(incomplete);
    // The segment announces two chunks but only the first is there. The picture must still load,
    // with its stored colour rather than a converted one.
    expectNear(pixelAt(*incomplete, 8, 8), flat.pixelColor(0, 0), 3);
}

TEST(ImageThumbnail, ReadsGreyProgressiveAndCmykJpegs)
{
    const QImage gradient = testsupport::gradientImage(120, 80);
    const auto grey = Image::thumbnailFromData(testsupport::jpegBytesOf(gradient.convertToFormat(QImage::Format_Grayscale8), false), 60);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->pixelSize(), (PixelSize{60, 40}));
    const QColor greyCorner = pixelAt(*grey, 58, 38);
    // Equal channels show that the single grey component was spread over red, green and blue.
    EXPECT_EQ(greyCorner.red(), greyCorner.green());
    EXPECT_EQ(greyCorner.green(), greyCorner.blue());
    EXPECT_GT(greyCorner.red(), 150) << "the bright bottom-right corner";

    const auto progressive = Image::thumbnailFromData(testsupport::jpegBytesOf(gradient, true), 60);
    ASSERT_TRUE(progressive);
    EXPECT_EQ(progressive->pixelSize(), (PixelSize{60, 40}));
    // The top-right corner is strong in one ramp and weak in the other, so swapped channels or a
    // partial progressive decode would show.
    expectNear(pixelAt(*progressive, 58, 1), testsupport::gradientColourAt(119, 0, 120, 80), 16);

    const std::string cmyk = cmykJpeg(120, 80);
    ASSERT_FALSE(cmyk.empty());
    const auto fromCmyk = Image::thumbnailFromData(cmyk, 60);
    ASSERT_TRUE(fromCmyk) << "left to the general reader";
    EXPECT_EQ(fromCmyk->pixelSize(), (PixelSize{60, 40}));
    EXPECT_EQ(fromCmyk->pixels().image.format(), QImage::Format_RGB32);
}

TEST(ImageThumbnail, KeepsItsPixelsWhenTheNextOneIsMade)
{
    // Both sizes need no scaling after the decode, the case that must not hand out shared memory.
    const auto first = Image::thumbnailFromData(testsupport::jpegBytes(32, 32), 32);
    // Mirroring both ways swaps opposite corners. If the second decode reused the first one's
    // memory, the first thumbnail would now show the wrong corner, which is why both are checked
    // only after both exist.
    const auto second = Image::thumbnailFromData(testsupport::jpegBytesOf(testsupport::gradientImage(32, 32).mirrored(true, true), false), 32);
    ASSERT_TRUE(first && second);
    expectNear(pixelAt(*first, 1, 1), testsupport::gradientColourAt(0, 0, 32, 32));
    expectNear(pixelAt(*second, 1, 1), testsupport::gradientColourAt(31, 31, 32, 32));
}

TEST(ImageThumbnail, ShrinksAPictureTooLargeToDecodeWhole)
{
    // 8000 x 6000 needs 192 MB as a whole: over Qt's default limit, but DCT scaling avoids it.
    const std::string huge = testsupport::jpegBytes(8000, 6000, 1, 50);
    // An eighth of each side is still 1000 x 750, above the 300 x 225 wanted, so the shrunken
    // decode needs about 3 MB.
    const auto thumbnail = Image::thumbnailFromData(huge, 300);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pixelSize(), (PixelSize{300, 225}));
    expectNear(pixelAt(*thumbnail, 299, 0), testsupport::gradientColourAt(7999, 0, 8000, 6000), 12);
    EXPECT_EQ(Image::pixelSizeOfData(huge), (PixelSize{8000, 6000}));
}

TEST(ImageThumbnail, ShrinksAHugePngThatHasNoShrinkOnLoad)
{
    const std::string huge = testsupport::pngBytes(9000, 4000, false);  // 144 MB decoded
    EXPECT_FALSE(Image::fromData(huge)) << "a whole decode stays within Qt's default limit";
    const auto thumbnail = Image::thumbnailFromData(huge, 450);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pixelSize(), (PixelSize{450, 200}));
    // Qt's allocation limit is process-wide, so the refusal is repeated after the thumbnail: a
    // limit left raised would let this decode through and affect unrelated reads.
    EXPECT_FALSE(Image::fromData(huge)) << "the raised limit was for that one read only";
}

TEST(ImageThumbnail, KeepsItsLimitWhenTheHeaderUnderstatesThePicture)
{
    // A one-pixel frame on a 1 x 4000 screen: Qt's reader announces 1 x 1 but decodes the screen.
    const std::string gif("GIF89a\x01\x00\xa0\x0f\x80\x00\x00\xff\x00\x00\x00\x00\xff"
                          "\x21\xf9\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                          "\x02\x02\x44\x01\x00\x3b", 43);
    // These two assertions establish the mismatch that the test depends on. If the announced size
    // were already 1 x 4000, the check below would prove nothing about a header that understates.
    ASSERT_NE(Image::pixelSizeOfData(gif), (PixelSize{1, 4000}));
    ASSERT_EQ(Image::fromData(gif)->pixelSize(), (PixelSize{1, 4000}));
    const auto thumbnail = Image::thumbnailFromData(gif, 150);
    ASSERT_TRUE(thumbnail);
    // Judged by the announced size the picture would be within the limit and kept at 4000 rows, so
    // the limit has to hold for the decoded picture. The width, 150 / 4000 of a pixel, stays at 1.
    EXPECT_EQ(thumbnail->pixelSize(), (PixelSize{1, 150}));
}

TEST(ImageThumbnail, RefusesANonPositiveLimit)
{
    const std::string jpeg = testsupport::jpegBytes(40, 40);
    // The JPEG is a valid one, so only the limit can be the cause of the refusal.
    EXPECT_FALSE(Image::thumbnailFromData(jpeg, 0));
    EXPECT_FALSE(Image::thumbnailFromData(jpeg, -5));
}

TEST(ImageEncoding, PngKeepsAlphaAndPixels)
{
    const auto original = Image::fromData(testsupport::pngBytes(64, 32, true));
    ASSERT_TRUE(original);
    const auto png = original->pngData();
    ASSERT_TRUE(png);
    const auto decoded = Image::fromData(*png);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->hasAlpha());
    // QImage's comparison covers size, format and pixels, so the round trip must restore the
    // premultiplied format too.
    EXPECT_EQ(decoded->pixels().image, original->pixels().image);
    EXPECT_EQ(pixelAt(*decoded, 63, 0).alpha(), 0);
}

TEST(ImageEncoding, JpegPutsTransparentAreasOnWhite)
{
    const auto translucent = Image::fromData(testsupport::pngBytes(64, 32, true));
    ASSERT_TRUE(translucent);
    const auto jpeg = translucent->jpegData(0.9f);
    ASSERT_TRUE(jpeg);
    const auto decoded = Image::fromData(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->hasAlpha());
    // JPEG has no alpha, and a fully transparent premultiplied pixel holds zeros; without blending
    // onto white first, this area would come out black.
    expectNear(pixelAt(*decoded, 62, 16), Qt::white, 6);                                        // transparent
    expectNear(pixelAt(*decoded, 4, 16), testsupport::gradientColourAt(4, 16, 64, 32), 12);  // opaque
}

TEST(ImageEncoding, JpegQualityTradesSizeForFidelity)
{
    const auto image = Image::fromData(testsupport::pngBytes(200, 200, false));
    ASSERT_TRUE(image);
    const auto smallest = image->jpegData(0);
    const auto best = image->jpegData(1);
    ASSERT_TRUE(smallest && best);
    // Quality is a fraction from 0 to 1. Asking for a factor of two rules out an encoder that
    // ignores it.
    EXPECT_LT(smallest->size() * 2, best->size());
    // Quality 0 means the smallest file, not a failure.
    EXPECT_TRUE(Image::fromData(*smallest));
}

TEST(ImageEncoding, AnEmptyImageEncodesToNothing)
{
    const Image empty;
    // With no pixels there is nothing to encode, and the caller gets no data instead of a file
    // without a picture.
    EXPECT_FALSE(empty.jpegData(0.8f));
    EXPECT_FALSE(empty.pngData());
}

TEST(ImageValue, EmptyByDefaultAndSharedWhenCopied)
{
    const Image empty;
    EXPECT_EQ(empty.pixelSize(), (PixelSize{0, 0}));
    EXPECT_FLOAT_EQ(empty.scale(), 1);
    EXPECT_FALSE(empty.hasAlpha());

    const auto original = Image::fromData(testsupport::jpegBytes(20, 10), 2);
    ASSERT_TRUE(original);
    Image copy = *original;
    // The same address proves that copying shares the pixel storage instead of duplicating it.
    EXPECT_EQ(&copy.pixels(), &original->pixels());
    EXPECT_FLOAT_EQ(copy.scale(), 2);

    Image moved = std::move(copy);
    EXPECT_EQ(moved.pixelSize(), (PixelSize{20, 10}));
    EXPECT_EQ(copy.pixelSize(), (PixelSize{0, 0}));  // NOLINT(bugprone-use-after-move): stays usable
}
