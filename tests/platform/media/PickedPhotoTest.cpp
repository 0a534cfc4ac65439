/*
 * Checks picking a photo from a file and decoding it upright, whole or at a requested pixel size.
 * Most tests write a generated gradient into a temporary folder, pick it, and compare the corners
 * of the decoded picture with the gradient's known colours, which shows a wrong turn or crop at
 * once. Others feed in files that must be refused and check the reason given. One holds the
 * process to little more address space than it already uses, to prove that large files are not
 * loaded whole.
 */
#include "platform/media/PickedPhoto.h"

#include "platform/media/ImagePixels.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImageReader>
#include <QImageWriter>
#include <QPoint>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using media::Image;
using media::PickedPhoto;
using PixelSize = Image::PixelSize;

// The stored pixel that EXIF orientation o shows at upright (x, y); stored size width x height.
QPoint storedPixelShownAt(int o, int x, int y, int width, int height)
{
    // Covers the orientations these tests use; 1 takes the default. For orientation 6 and a stored
    // 2048 x 1536, upright (0, 0) shows stored (0, 1535), the bottom left corner; for orientation
    // 8 it shows (2047, 0), the top right.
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
        // Take a stored 2048 x 1536 with orientation 6, decoded to 1152 x 1536. Its corner (1151,
        // 0) stands for (1535, 0) in the full upright picture, which is stored pixel (0, 1536 - 1
        // - 1535) = (0, 0).
        const QPoint at = storedPixelShownAt(orientation, uprightSource.x(), uprightSource.y(), stored.width, stored.height);
        const QColor expected = testsupport::gradientColourAt(at.x(), at.y(), stored.width, stored.height, alpha);
        const QColor actual = image.pixels().image.pixelColor(corner);
        SCOPED_TRACE("corner " + std::to_string(corner.x()) + "," + std::to_string(corner.y()));
        // The margin of 24 levels leaves room for JPEG loss and for the averaging of neighbouring
        // pixels, yet tells the corners of the gradient apart.
        EXPECT_NEAR(actual.alpha(), expected.alpha(), 24);
        // Where the expected corner is not fully opaque, only its alpha is compared.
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
    // The sizes asked for are upright ones, so the quarter turns ask for 1152 x 1536 from a stored
    // 2048 x 1536. "small" is enlarged to twice its size, and "squeezed" goes from 4:3 to 2:3: the
    // result has the size asked for even when the proportions change.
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
        // EXIF orientations 5 to 8 swap the sides, so a stored 2048 x 1536 with orientation 6 is
        // reported as 1536 x 2048.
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
    // Both sides shrink by the same factor, 6000 / 1152 = 8000 / 1536, about 5.2, so the picture
    // keeps its proportions.
    const auto image = photo->imageAtPixelSize({1152, 1536});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), (PixelSize{1152, 1536}));
    expectCornersOfGradient(*image, 6, {8000, 6000});
}

TEST_F(PickedPhotoTest, AHeaderFarIntoTheFileIsStillFound)
{
    // Camera files can carry large blocks (maker notes, previews) before the frame header.
    std::string jpeg = testsupport::jpegBytes(90, 60);
    // An application segment of the greatest length. The two length bytes count themselves, so
    // 0xffff leaves 0xfffd bytes of filling.
    const std::string block = std::string("\xff\xe9\xff\xff", 4) + std::string(0xfffd, 'm');
    // Position 2 is just behind the start marker, where segments may follow. Ten blocks of 65537
    // bytes push the frame header more than 640 KB into the file.
    for (int i = 0; i < 10; ++i)
        jpeg.insert(2, block);
    const auto photo = PickedPhoto::fromFile(write("maker notes.jpg", jpeg));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixelSize(), (PixelSize{90, 60}));
    EXPECT_TRUE(photo->image());
}

TEST_F(PickedPhotoTest, WhatCannotBeTakenIsNotPickedAndSaysWhy)
{
    using Problem = PickedPhoto::Problem;
    // WebP support comes from a plugin, so the right answer for a damaged WebP depends on the
    // system: not a picture where the format can be read, unsupported where it cannot.
    const bool readsWebp = QImageReader::supportedImageFormats().contains("webp");
    struct Case {
        const char* what;
        std::string path;
        Problem problem;
    };
    // Heads that contain zero bytes are built with an explicit length, since a plain C string
    // would end at the first zero. The damaged PNG keeps 12 bytes, its signature and the length of
    // the first chunk, before the garbage.
    const Case cases[] = {
        {"text", write("notes.jpg", "shopping: milk, bread"), Problem::NotAPicture},
        {"an empty file", write("empty.png", ""), Problem::NotAPicture},
        {"a damaged PNG", write("damaged.png", testsupport::pngBytes(20, 20, false).substr(0, 12) + "garbage"),
         Problem::NotAPicture},
        {"a missing file", folder_.path() + "/missing.jpg", Problem::Unreadable},
        {"a folder", folder_.path(), Problem::Unreadable},
        {"an HEIF photo", write("phone.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + std::string(64, '\0')),
         Problem::UnsupportedFormat},
        {"a damaged WebP", write("broken.webp", std::string("RIFF\x20\0\0\0WEBPVP8 ", 16) + std::string(24, '\x7f')),
         readsWebp ? Problem::NotAPicture : Problem::UnsupportedFormat},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Anything but the answer expected, so that the answer is seen to be given.
        Problem problem = item.problem == Problem::Unreadable ? Problem::NotAPicture : Problem::Unreadable;
        EXPECT_FALSE(PickedPhoto::fromFile(item.path, &problem));
        EXPECT_EQ(problem, item.problem);
    }
}

TEST_F(PickedPhotoTest, AWebPIsPickedWhereThisSystemReadsIt)
{
    // The sample is encoded here by Qt, so without a WebP writer there is nothing to pick.
    if (!QImageWriter::supportedImageFormats().contains("webp"))
        GTEST_SKIP() << "no WebP decoder here (qt6-image-formats-plugins)";
    QByteArray webp;
    QBuffer buffer(&webp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(testsupport::gradientImage(36, 24).save(&buffer, "webp"));
    const auto photo = PickedPhoto::fromFile(write("sticker.webp", webp.toStdString()));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixelSize(), (PixelSize{36, 24}));
    EXPECT_TRUE(photo->imageAtPixelSize({18, 12}));
}

// The virtual memory this process has now, from the kernel's own account.
std::optional<rlim_t> addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives the figure in kB, after padding that stoull skips; it stops at the
        // unit. "VmSize: 2048 kB" thus becomes 2048 * 1024 = 2097152 bytes.
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::stoull(line.substr(7))) * 1024;
    }
    return std::nullopt;
}

TEST_F(PickedPhotoTest, AHugeFileIsNeverReadWhole)
{
    // Sparse files of 4 GB: a video dragged on the window, and one that starts like a JPEG. With
    // the address space held to a little more than is in use, reading either whole would fail.
    constexpr off_t kHuge = off_t(4) << 30;
    const std::pair<const char*, std::string> heads[] = {{"film.mp4", std::string("\0\0\0\x20" "ftypisom", 12)},
                                                         {"odd.jpg", std::string("\xff\xd8\xff\xe1", 4)}};
    std::vector<std::string> paths;
    for (const auto& [name, head] : heads) {
        paths.push_back(write(name, head));
        // Lengthening the file this way writes no data: the bytes after the head read as zeros and
        // take up next to no disk space.
        ASSERT_EQ(::truncate(paths.back().c_str(), kHuge), 0);
    }
    const auto inUse = addressSpaceInUse();
    ASSERT_TRUE(inUse);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit held = saved;
    // Leaves 512 MB above present use, enough for ordinary work but far too little for a 4 GB file
    // in memory.
    held.rlim_cur = *inUse + (rlim_t(512) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &held), 0);
    std::vector<PickedPhoto::Problem> problems;
    bool threw = false;
    // A failed allocation must not leave the test before the limit is lifted below, so whatever is
    // thrown is caught and only noted.
    try {
        for (const auto& path : paths) {
            // Starts at a reason other than the one expected, so an answer that was never given
            // would show.
            PickedPhoto::Problem problem = PickedPhoto::Problem::Unreadable;
            EXPECT_FALSE(PickedPhoto::fromFile(path, &problem));
            problems.push_back(problem);
        }
    } catch (...) {
        threw = true;
    }
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_FALSE(threw);
    EXPECT_EQ(problems, (std::vector<PickedPhoto::Problem>{PickedPhoto::Problem::NotAPicture, PickedPhoto::Problem::NotAPicture}));
}

TEST_F(PickedPhotoTest, APictureGoneSincePickingDecodesToNothing)
{
    const std::string path = write("soon gone.jpg", testsupport::jpegBytes(40, 30));
    const auto photo = PickedPhoto::fromFile(path);
    ASSERT_TRUE(photo);
    // Checked while the file still exists, so it is the zero width that makes this fail and not a
    // missing file.
    EXPECT_FALSE(photo->imageAtPixelSize({0, 10}));
    std::filesystem::remove(path);
    // Decoding goes back to the file each time, so a photo picked earlier gives nothing once its
    // file is gone.
    EXPECT_FALSE(photo->image());
    EXPECT_FALSE(photo->imageAtPixelSize({20, 15}));
}

} // namespace
