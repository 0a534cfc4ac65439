/*
 * Makes pictures of known size, runs them through the background and frame thumbnail generators of
 * CommonUtils, and reads back what lands in the "thumbnails" folder beside them. The result
 * depends on the device chosen with useDevice(), on the picture's proportions and, for frames, on
 * its height. Backgrounds and frames also differ in encoding: JPEG for the former, PNG with alpha
 * for the latter. A picture that cannot be used must leave no thumbnail and exactly one log line.
 */
#include "common/CommonUtils.h"
#include "platform/base/FileManager.h"
#include "platform/media/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

using base::FileManager;
using testsupport::AppFixture;
using testsupport::LogCapture;
using testsupport::TestDevice;

namespace {

// Bytes shorter than the prefix simply compare unequal; position 0 is valid even for an empty
// string, so nothing is thrown.
bool startsWith(const std::string& bytes, const std::string& prefix)
{
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

// The opening bytes tell the formats apart by content, since a thumbnail's extension says nothing
// about its encoding here.
const std::string kJpegMagic = "\xFF\xD8\xFF";
const std::string kPngMagic = "\x89PNG";

} // namespace

class Thumbnails : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        FileManager::createDirectory(CommonUtils::backgroundResPath() + "/thumbnails", true);
        FileManager::createDirectory(CommonUtils::frameResPath() + "/thumbnails", true);
    }

    static std::string backgroundThumbnail(const std::string& name)
    {
        return CommonUtils::backgroundResPath() + "/thumbnails/" + name;
    }
    static std::string frameThumbnail(const std::string& name)
    {
        return CommonUtils::frameResPath() + "/thumbnails/" + name;
    }
    // A file that is missing or cannot be decoded gives a default size instead of dereferencing
    // nothing, so the caller's comparison fails with a readable message.
    static media::Image::PixelSize sizeOf(const std::string& path)
    {
        auto image = media::Image::fromFile(path);
        return image ? image->pixelSize() : media::Image::PixelSize{};
    }
};

TEST_F(Thumbnails, SizesFollowTheDisplayAndTheFrameHeight)
{
    struct Case {
        TestDevice device;
        bool frame;
        int width, height;
        media::Image::PixelSize expected;
    };
    // Backgrounds are fitted into 200 x 300 at double density and 100 x 150 otherwise. The last
    // rows fix the frame rule and its rounding: 768 x 1024 brought to a height of 100 is 75 wide,
    // and 640 x 960 is 66.7 wide, expected as 67.
    const Case cases[] = {
        {TestDevice::DoubleDensityPhone, false, 640, 960, {200, 300}},
        {TestDevice::Phone, false, 640, 960, {100, 150}},
        {TestDevice::Tablet, false, 640, 960, {100, 150}},
        {TestDevice::DoubleDensityPhone, false, 80, 120, {80, 120}}, // never enlarged
        {TestDevice::DoubleDensityPhone, true, 640, 960, {200, 300}},
        {TestDevice::DoubleDensityPhone, true, 640, 320, {200, 100}},
        {TestDevice::Phone, true, 320, 480, {100, 150}},
        {TestDevice::Phone, true, 320, 160, {100, 50}},
        {TestDevice::Tablet, true, 768, 1024, {75, 100}},
        {TestDevice::Phone, true, 640, 960, {67, 100}}, // not 480 high: the band size
    };
    for (const auto& c : cases) {
        // The device must be set before the thumbnail is made, because its size is chosen from the
        // display at that moment.
        useDevice(c.device);
        std::string folder = c.frame ? CommonUtils::frameResPath() : CommonUtils::backgroundResPath();
        std::string picture = folder + "/case.png";
        testsupport::writeFile(picture, testsupport::pngBytes(c.width, c.height, c.frame));
        c.frame ? CommonUtils::generateFrameThumbnail(picture) : CommonUtils::generateBGThumbnail(picture);
        auto made = sizeOf(c.frame ? frameThumbnail("case.png") : backgroundThumbnail("case.png"));
        EXPECT_EQ(made, c.expected) << (c.frame ? "frame " : "background ") << c.width << "x" << c.height
                                    << " gave " << made.width << "x" << made.height;
    }
}

TEST_F(Thumbnails, BackgroundsAreJpegUnderTheirOwnNameAndFramesKeepAlpha)
{
    useDevice(TestDevice::DoubleDensityPhone);
    std::string background = CommonUtils::backgroundResPath() + "/sky.png";
    // The source is a PNG with alpha, yet the background thumbnail must come out as JPEG while
    // keeping the name "sky.png".
    testsupport::writeFile(background, testsupport::pngBytes(640, 960, true));
    CommonUtils::generateBGThumbnail(background);
    auto backgroundBytes = FileManager::contentsAtPath(backgroundThumbnail("sky.png"));
    ASSERT_TRUE(backgroundBytes);
    EXPECT_TRUE(startsWith(*backgroundBytes, kJpegMagic));

    std::string frame = CommonUtils::frameResPath() + "/window.png";
    testsupport::writeFile(frame, testsupport::pngBytes(640, 960, true));
    CommonUtils::generateFrameThumbnail(frame);
    auto frameBytes = FileManager::contentsAtPath(frameThumbnail("window.png"));
    ASSERT_TRUE(frameBytes);
    EXPECT_TRUE(startsWith(*frameBytes, kPngMagic));
    auto decoded = media::Image::fromData(*frameBytes);
    ASSERT_TRUE(decoded);
    // Being a PNG does not prove that transparency survived, as a PNG can also be opaque, so the
    // decoded picture is asked.
    EXPECT_TRUE(decoded->hasAlpha());
}

TEST_F(Thumbnails, UnusableFileWritesNothingAndLogsWhy)
{
    std::string jpeg = testsupport::jpegBytes(640, 960);
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // none: no file at all
        const char* logged;
    };
    // Text and a missing file already fail when the source is opened. Half a JPEG still has its
    // header, so it gets past that step and fails only at resizing, hence the other message.
    const Case cases[] = {
        {"text", std::string("this is not a picture"), "Image source is NULL."},
        {"missing file", std::nullopt, "Image source is NULL."},
        {"cut-off JPEG", jpeg.substr(0, jpeg.size() / 2), "Resize image is failed from image source."},
    };
    for (const auto& c : cases) {
        for (bool frame : {false, true}) {
            // A new capture for each run, so that the lines compared below come from this one
            // call.
            LogCapture log;
            std::string folder = frame ? CommonUtils::frameResPath() : CommonUtils::backgroundResPath();
            std::string picture = folder + "/unusable.png";
            // Clears the previous case's picture; otherwise "missing file" would find the text
            // written just before it.
            FileManager::removeItem(picture);
            if (c.bytes)
                testsupport::writeFile(picture, *c.bytes);
            frame ? CommonUtils::generateFrameThumbnail(picture) : CommonUtils::generateBGThumbnail(picture);
            EXPECT_FALSE(FileManager::fileExists(folder + "/thumbnails/unusable.png")) << c.what;
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged}) << c.what;
        }
    }
}

TEST_F(Thumbnails, MakingAThumbnailAgainReplacesTheFirst)
{
    useDevice(TestDevice::DoubleDensityPhone);
    std::string picture = CommonUtils::backgroundResPath() + "/b.jpg";
    testsupport::writeFile(picture, testsupport::jpegBytes(640, 960));
    CommonUtils::generateBGThumbnail(picture);
    // The second picture has the sides swapped, so its 300 x 200 thumbnail cannot be mistaken for
    // the first one's 200 x 300.
    testsupport::writeFile(picture, testsupport::jpegBytes(960, 640));
    CommonUtils::generateBGThumbnail(picture);
    EXPECT_EQ(sizeOf(backgroundThumbnail("b.jpg")), (media::Image::PixelSize{300, 200}));
    // Listing the whole folder also catches a temporary file or a second copy left behind by the
    // replacement.
    EXPECT_EQ(FileManager::contentsOfDirectory(CommonUtils::backgroundResPath() + "/thumbnails"),
              std::vector<std::string>{"b.jpg"});
}

TEST_F(Thumbnails, PictureTooLargeToDecodeWholeStillGetsItsThumbnail)
{
    useDevice(TestDevice::DoubleDensityPhone);
    std::string picture = CommonUtils::backgroundResPath() + "/huge.jpg";
    // 48 million pixels. The longer side goes from 8000 to 300, which takes 6000 to 225.
    testsupport::writeFile(picture, testsupport::jpegBytes(8000, 6000, 1, 70));
    CommonUtils::generateBGThumbnail(picture);
    EXPECT_EQ(sizeOf(backgroundThumbnail("huge.jpg")), (media::Image::PixelSize{300, 225}));
}

TEST_F(Thumbnails, RotatedPhotoThumbnailIsUpright)
{
    useDevice(TestDevice::DoubleDensityPhone);
    std::string picture = CommonUtils::backgroundResPath() + "/turned.jpg";
    // Stored 960 x 640, shown rotated by 90 degrees: upright it is 640 x 960.
    testsupport::writeFile(picture, testsupport::jpegBytes(960, 640, 6));
    CommonUtils::generateBGThumbnail(picture);
    // If the stored rotation were ignored, this would be 300 x 200.
    EXPECT_EQ(sizeOf(backgroundThumbnail("turned.jpg")), (media::Image::PixelSize{200, 300}));
}
