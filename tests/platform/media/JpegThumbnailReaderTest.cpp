/*
 * Holds the streaming JPEG thumbnail reader to the result of a plain reference decode, pixel for
 * pixel, and checks that it gives up on truncated data. Each test follows the reader's order of
 * use: construct it on the bytes, ask canRead, then request an upright size. The reference decodes
 * the whole scaled picture into memory before filtering it, which is the step the streaming path
 * has to match without a visible seam.
 */
#include "platform/media/AreaDownscale.h"
#include "platform/media/JpegThumbnailReader.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

using media::JpegThumbnailReader;

namespace {


// What the streamed decode must equal: the whole DCT-scaled decode (the smallest M/8 still at
// least the target), then the area filter.
QImage wholeDecodeThenFilter(const std::string& bytes, QSize target)
{
    tjhandle handle = tjInitDecompress();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colourspace);
    tjscalingfactor factor{1, 8};
    // For 640 x 960 and a target of 200 x 300, 2/8 gives a width of only 160, so the loop stops at
    // 3/8 with 240 x 360. The target must not exceed the picture.
    while (TJSCALED(width, factor) < target.width() || TJSCALED(height, factor) < target.height())
        ++factor.num;
    QImage decoded(TJSCALED(width, factor), TJSCALED(height, factor), QImage::Format_RGB32);
    // BGRA is the byte order of Format_RGB32 on little-endian machines.
    const bool failed = tjDecompress2(handle, data, bytes.size(), decoded.bits(), decoded.width(),
                                      int(decoded.bytesPerLine()), decoded.height(), TJPF_BGRA, 0) != 0;
    tjDestroy(handle);
    return failed ? QImage() : media::areaDownscaled(decoded, target);
}

} // namespace

TEST(JpegThumbnailReader, StreamsToTheSamePixelsAsAWholeDecode)
{
    const QImage grey = testsupport::gradientImage(97, 61).convertToFormat(QImage::Format_Grayscale8);
    struct Case {
        const char* name;
        std::string bytes;
        QSize target;
    };
    const std::vector<Case> cases = {
        {"scaled by 3/8, then filtered", testsupport::jpegBytes(640, 960), {200, 300}},
        {"height no multiple of the MCU or the scale", testsupport::jpegBytes(97, 61), {48, 30}},
        {"one pixel wide", testsupport::jpegBytes(1, 50), {1, 25}},
        {"one row shorter than the picture", testsupport::jpegBytes(40, 301), {39, 300}},
        {"already at the target", testsupport::jpegBytes(33, 17), {33, 17}},
        {"grey", testsupport::jpegBytesOf(grey, false), {48, 30}},
        {"progressive", testsupport::jpegBytesOf(testsupport::gradientImage(97, 61), true), {48, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegThumbnailReader reader(c.bytes);
        ASSERT_TRUE(reader.canRead());
        const auto streamed = reader.readUprightSize(c.target);
        ASSERT_TRUE(streamed) << "the fast path must not leave this picture to the general reader";
        const QImage expected = wholeDecodeThenFilter(c.bytes, c.target);
        ASSERT_FALSE(expected.isNull());
        // No tolerance here: a row dropped, repeated or weighted differently between two streamed
        // strips should fail the test.
        EXPECT_EQ(*streamed, expected);
    }
}

TEST(JpegThumbnailReader, RefusesACutOffStreamInsteadOfGreyRows)
{
    const std::string jpeg = testsupport::jpegBytes(160, 120);
    // The second cut removes only the end marker, so even a stream with all its picture data
    // counts as incomplete.
    for (const std::string& cut : {jpeg.substr(0, jpeg.size() / 2), jpeg.substr(0, jpeg.size() - 2)}) {
        SCOPED_TRACE(cut.size());
        JpegThumbnailReader reader(cut);
        ASSERT_TRUE(reader.canRead()) << "the header is whole";
        EXPECT_FALSE(reader.readUprightSize({80, 60}));
    }
}
