// The pictures the build makes from art/: present at every size the application asks for.

#include "platform/base/FileManager.h"
#include "platform/media/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using base::FileManager;
using media::Image;

namespace {

// The build passes this folder in as a macro; without it the test does not compile.
const std::string kBundle = PINDREL_BUILD_BUNDLE_DIR;

using PixelSize = Image::PixelSize;

// The length test has to come first: for a text shorter than the ending the subtraction would
// wrap, and compare() would throw.
bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// File names in the folder ending in the extension, sorted.
std::vector<std::string> picturesIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& name : FileManager::contentsOfDirectory(folder)) {
        // Strictly longer, so a file named just ".jpg" is no picture. The extension also keeps out
        // the "thumbnails" folder that lies among the pictures.
        if (name.size() > extension.size() && endsWith(name, extension))
            names.push_back(name);
    }
    return names;
}

// What the application's thumbnail code gives: the longer side at most maxSide, aspect kept
// (to a pixel), never enlarged.
void expectThumbnailOf(const std::string& thumbnailPath, PixelSize picture, int maxSide)
{
    auto thumbnail = Image::fromFile(thumbnailPath);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next picture.
    ASSERT_TRUE(thumbnail) << "no thumbnail " << thumbnailPath;
    PixelSize made = thumbnail->pixelSize();
    int longer = std::max(picture.width, picture.height);
    // A 768 x 1024 picture with a limit of 150 must give a longer side of min(150, 1024) = 150. A
    // picture smaller than the limit must keep its own longer side.
    EXPECT_EQ(std::max(made.width, made.height), std::min(maxSide, longer)) << thumbnailPath;
    // For that picture the width comes to 768 * 150 / 1024 = 112.5, so 112 and 113 both pass. The
    // conversion to double comes first, or the division would drop the fraction.
    double expectedWidth = double(picture.width) * std::max(made.width, made.height) / longer;
    double expectedHeight = double(picture.height) * std::max(made.width, made.height) / longer;
    EXPECT_NEAR(made.width, expectedWidth, 1.0) << thumbnailPath;
    EXPECT_NEAR(made.height, expectedHeight, 1.0) << thumbnailPath;
}

// What one device's folder must hold. Sizes are in pixels, the thumbnail numbers are limits for
// the longer side, and decorationScale is relative to the first device's pictures.
struct SeedDevice {
    std::string folder;
    PixelSize background;
    PixelSize fullFrame;
    PixelSize bandFrame;
    double decorationScale;
    int backgroundThumbnail;
    int fullFrameThumbnail;
    int bandFrameThumbnail;

    // The kind may be a deeper path, such as "frames/thumbnails".
    std::string path(const std::string& kind) const { return kBundle + "/" + folder + "/" + kind; }
};

// Values go by position, the last three being the limits for background, full frame and band
// frame. A band keeps its proportions across devices: 768 / 320 = 2.4, and 270 * 2.4 = 648. The
// iPad's full frame does not follow its background: it is 960 high, not 1024.
const SeedDevice kDevices[] = {
    {"iphone", {320, 480}, {320, 480}, {320, 270}, 1.0, 150, 150, 100},
    {"iphone_retina", {640, 960}, {640, 960}, {640, 540}, 2.0, 300, 300, 200},
    {"ipad", {768, 1024}, {768, 960}, {768, 648}, 1.5, 150, 100, 100},
};
// The reference for the others: its file names are the expected list, and its decorations give the
// sizes in points. That needs its scale to be 1.0.
const SeedDevice& kPhone = kDevices[0];

} // namespace

TEST(InterfacePictures, EachComesAt1xAnd2xAtItsSizeInPoints)
{
    struct Picture {
        std::string name;
        PixelSize points;
    };
    std::vector<Picture> pictures = {{"toolbar_bg", {320, 44}}, {"download_btn", {80, 30}}, {"check_green", {24, 24}},
                                     {"check-mark", {32, 32}}, {"undo-check-mark", {32, 32}}};
    // "download" here and "download_btn" above are two different pictures with different sizes.
    for (const char* button :
         {"background", "background-blue", "frame", "frame-blue", "picture", "picture-blue", "help", "about", "preview",
          "save", "download", "decoration", "background-picker", "frame-picker", "picture-picker", "backward", "forward"})
        pictures.push_back({button, {32, 32}});

    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        auto single = Image::fromFile(kBundle + "/" + picture.name + ".png");
        auto doubled = Image::fromFile(kBundle + "/" + picture.name + "@2x.png");
        // Ends the whole test at the first missing picture, so those after it in the list go
        // unchecked in that run.
        ASSERT_TRUE(single && doubled);
        EXPECT_EQ(single->pixelSize(), picture.points);
        EXPECT_EQ(doubled->pixelSize(), (PixelSize{picture.points.width * 2, picture.points.height * 2}));
        // Buttons lie on bars and over pictures: only the glyph may cover them.
        if (picture.points.width == 32) {
            // The width of 32 selects the pictures, so the two 32-wide check marks must have alpha
            // as well, while "check_green" at 24 is not asked.
            EXPECT_TRUE(single->hasAlpha() && doubled->hasAlpha());
        }
    }
}

TEST(SeedPictures, BackgroundsFillTheScreenAndHaveThumbnails)
{
    auto names = picturesIn(kPhone.path("backgrounds"), ".jpg");
    // Without a lower bound an empty folder would pass, as the loops below would have nothing to
    // check.
    EXPECT_GE(names.size(), 12u);
    for (const auto& device : kDevices) {
        SCOPED_TRACE(device.folder);
        // Both lists must agree name for name, so a picture missing from one device and an extra
        // one both fail.
        EXPECT_EQ(picturesIn(device.path("backgrounds"), ".jpg"), names);
        for (const auto& name : names) {
            auto bytes = FileManager::contentsAtPath(device.path("backgrounds") + "/" + name);
            ASSERT_TRUE(bytes) << name;
            // A JPEG starts with these three bytes. The name alone proves nothing, and a picture
            // of another format might still decode.
            EXPECT_EQ(bytes->substr(0, 3), "\xFF\xD8\xFF") << name << " is no JPEG";
            auto picture = Image::fromData(*bytes);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->pixelSize(), device.background) << name;
            expectThumbnailOf(device.path("backgrounds/thumbnails") + "/" + name, picture->pixelSize(),
                              device.backgroundThumbnail);
        }
    }
}

TEST(SeedPictures, FramesAreFullScreenOrBandsWithAWindowAndHaveThumbnails)
{
    auto names = picturesIn(kPhone.path("frames"), ".png");
    EXPECT_GE(names.size(), 8u);
    for (const auto& device : kDevices) {
        SCOPED_TRACE(device.folder);
        EXPECT_EQ(picturesIn(device.path("frames"), ".png"), names);
        for (const auto& name : names) {
            auto frame = Image::fromFile(device.path("frames") + "/" + name);
            ASSERT_TRUE(frame) << name;
            PixelSize size = frame->pixelSize();
            // Full and band sizes differ on every device, so the size alone decides which
            // thumbnail limit applies: on "iphone" 150 for 320 x 480, but 100 for 320 x 270. A
            // size that is neither fails the next check and is then measured against the band's
            // limit.
            bool full = size == device.fullFrame;
            EXPECT_TRUE(full || size == device.bandFrame) << name << " is " << size.width << " x " << size.height;
            EXPECT_TRUE(frame->hasAlpha()) << name << " has no window";
            expectThumbnailOf(device.path("frames/thumbnails") + "/" + name, size,
                              full ? device.fullFrameThumbnail : device.bandFrameThumbnail);
        }
    }
}

TEST(SeedPictures, DecorationsComeAtTheDeviceScale)
{
    auto names = picturesIn(kPhone.path("decorations"), ".png");
    EXPECT_GE(names.size(), 12u);
    // The application tells notes and bubbles by the end of their names.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const auto& name) { return endsWith(name, "note.png"); }));
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const auto& name) { return endsWith(name, "bubble.png"); }));
    for (const auto& name : names) {
        auto atOneX = Image::fromFile(kPhone.path("decorations") + "/" + name);
        ASSERT_TRUE(atOneX) << name;
        // Pixels of the first device serve as points. At a scale of 1.5 a decoration 33 wide
        // should be 49.5, so 49 and 50 both pass.
        PixelSize points = atOneX->pixelSize();
        for (const auto& device : kDevices) {
            SCOPED_TRACE(device.folder);
            auto decoration = Image::fromFile(device.path("decorations") + "/" + name);
            ASSERT_TRUE(decoration) << name;
            EXPECT_TRUE(decoration->hasAlpha()) << name;
            // Sizes in points need not be whole: each scale is rounded on its own.
            EXPECT_NEAR(decoration->pixelWidth(), points.width * device.decorationScale, 1.0) << name;
            EXPECT_NEAR(decoration->pixelHeight(), points.height * device.decorationScale, 1.0) << name;
        }
    }
}
