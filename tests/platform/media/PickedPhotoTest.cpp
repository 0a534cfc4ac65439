#include "platform/media/PickedPhoto.h"

#include "platform/media/ImagePixels.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QColor>
#include <QPoint>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using media::Image;
using media::PickedPhoto;
using PixelSize = Image::PixelSize;

// The stored pixel that EXIF orientation o shows at upright (x, y); stored size width x height.
QPoint storedPixelShownAt(int o, int x, int y, int width, int height)
{
    switch (o) {
    case 3: return {width - 1 - x, height - 1 - y};
    case 6: return {y, height - 1 - x};
    case 8: return {width - 1 - y, x};
    default: return {x, y};
    }
}

// The four corners of a decoded gradient against the stored pixels they should show.
void expectCornersOfGradient(const Image& image, int orientation, PixelSize stored, bool alpha = false)
{
    const int width = image.pixelWidth(), height = image.pixelHeight();
    for (QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)}) {
        // A corner of the result averages the source pixels under it: compare with the source's corner.
        const QPoint uprightSource(corner.x() ? (orientation >= 5 ? stored.height : stored.width) - 1 : 0,
                                   corner.y() ? (orientation >= 5 ? stored.width : stored.height) - 1 : 0);
        const QPoint at = storedPixelShownAt(orientation, uprightSource.x(), uprightSource.y(), stored.width, stored.height);
        const QColor expected = testsupport::gradientColourAt(at.x(), at.y(), stored.width, stored.height, alpha);
        const QColor actual = image.pixels().image.pixelColor(corner);
        SCOPED_TRACE("corner " + std::to_string(corner.x()) + "," + std::to_string(corner.y()));
        EXPECT_NEAR(actual.alpha(), expected.alpha(), 24);
        if (expected.alpha() == 255) {
            EXPECT_NEAR(actual.red(), expected.red(), 24);
            EXPECT_NEAR(actual.green(), expected.green(), 24);
            EXPECT_NEAR(actual.blue(), expected.blue(), 24);
        }
    }
}

class PickedPhotoTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = folder_.path() + "/" + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    testsupport::TemporaryFolder folder_;
};

TEST_F(PickedPhotoTest, DecodesStraightAtTheSizeAskedUprightAndAtScaleOne)
{
    struct Case {
        const char* name;
        std::string bytes;
        PixelSize stored;
        int orientation;
        PixelSize asked;
        bool alpha;
    };
    const Case cases[] = {
        {"plain.jpg", testsupport::jpegBytes(2048, 1536), {2048, 1536}, 1, {1536, 1152}, false},
        {"turned right.jpg", testsupport::jpegBytes(2048, 1536, 6), {2048, 1536}, 6, {1152, 1536}, false},
        {"turned left.jpg", testsupport::jpegBytes(2048, 1536, 8), {2048, 1536}, 8, {1152, 1536}, false},
        {"upside down.jpg", testsupport::jpegBytes(2048, 1536, 3), {2048, 1536}, 3, {1536, 1152}, false},
        {"same size.jpg", testsupport::jpegBytes(400, 300), {400, 300}, 1, {400, 300}, false},
        {"small.jpg", testsupport::jpegBytes(64, 48), {64, 48}, 1, {128, 96}, false},
        {"squeezed.jpg", testsupport::jpegBytes(640, 480), {640, 480}, 1, {200, 300}, false},
        {"art.png", testsupport::pngBytes(300, 200, true), {300, 200}, 1, {150, 100}, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const auto photo = PickedPhoto::fromFile(write(item.name, item.bytes));
        ASSERT_TRUE(photo);
        const PixelSize upright = item.orientation >= 5 ? PixelSize{item.stored.height, item.stored.width} : item.stored;
        EXPECT_EQ(photo->pixelSize(), upright);
        const auto image = photo->imageAtPixelSize(item.asked);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelSize(), item.asked);
        EXPECT_FLOAT_EQ(image->scale(), 1);
        EXPECT_EQ(image->hasAlpha(), item.alpha);
        EXPECT_EQ(image->source(), photo->path());
        expectCornersOfGradient(*image, item.orientation, item.stored, item.alpha);
    }
}

TEST_F(PickedPhotoTest, TheWholePictureComesUpright)
{
    const auto photo = PickedPhoto::fromFile(write("turned.jpg", testsupport::jpegBytes(120, 80, 6)));
    ASSERT_TRUE(photo);
    const auto image = photo->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), (PixelSize{80, 120}));
    EXPECT_FLOAT_EQ(image->scale(), 1);
    expectCornersOfGradient(*image, 6, {120, 80});
}

TEST_F(PickedPhotoTest, AFortyEightMegapixelRotatedPhotoDecodesAtTheWorkbenchSize)
{
    // 8000 x 6000 is 192 MB decoded whole, beyond Qt's allocation limit; the DCT-scaled path never
    // holds it.
    const auto photo = PickedPhoto::fromFile(write("camera.jpg", testsupport::jpegBytes(8000, 6000, 6, 50)));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixelSize(), (PixelSize{6000, 8000}));
    const auto image = photo->imageAtPixelSize({1152, 1536});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), (PixelSize{1152, 1536}));
    expectCornersOfGradient(*image, 6, {8000, 6000});
}

TEST_F(PickedPhotoTest, AHeaderFarIntoTheFileIsStillFound)
{
    // Camera files can carry large blocks (maker notes, previews) before the frame header.
    std::string jpeg = testsupport::jpegBytes(90, 60);
    const std::string block = std::string("\xff\xe9\xff\xff", 4) + std::string(0xfffd, 'm');
    for (int i = 0; i < 10; ++i)
        jpeg.insert(2, block);
    const auto photo = PickedPhoto::fromFile(write("maker notes.jpg", jpeg));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixelSize(), (PixelSize{90, 60}));
    EXPECT_TRUE(photo->image());
}

TEST_F(PickedPhotoTest, WhatIsNoPictureIsNotPicked)
{
    EXPECT_FALSE(PickedPhoto::fromFile(write("notes.jpg", "shopping: milk, bread")));
    EXPECT_FALSE(PickedPhoto::fromFile(write("empty.png", "")));
    EXPECT_FALSE(PickedPhoto::fromFile(folder_.path() + "/missing.jpg"));
    EXPECT_FALSE(PickedPhoto::fromFile(folder_.path()));
}

TEST_F(PickedPhotoTest, APictureGoneSincePickingDecodesToNothing)
{
    const std::string path = write("soon gone.jpg", testsupport::jpegBytes(40, 30));
    const auto photo = PickedPhoto::fromFile(path);
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->imageAtPixelSize({0, 10}));
    std::filesystem::remove(path);
    EXPECT_FALSE(photo->image());
    EXPECT_FALSE(photo->imageAtPixelSize({20, 15}));
}

} // namespace
