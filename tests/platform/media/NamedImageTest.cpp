/*
 * Checks how pictures are looked up by name in a bundle folder: which density suits the current
 * screen, what size in points results, and that a repeated lookup reuses pixels. The fixture swaps
 * the process-wide bundle folder and main screen for its own and puts the old ones back
 * afterwards, so a test may set the screen without undoing it.
 */
#include "platform/base/Bundle.h"
#include "platform/media/Image.h"
#include "platform/ui/Screen.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>

using media::Image;

namespace {

// A bundle of its own with "note" in both densities and "plain" only at scale 1.
class NamedImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedBundle_ = base::Bundle::mainBundle().resourcePath();
        savedScreen_ = ui::Screen::mainScreen();
        base::Bundle::mainBundle().setResourcePath(bundle_.path());
        // The 2x file has twice the pixels of its partner, 20 x 12 against 10 x 6, so both measure
        // 10 x 6 points.
        testsupport::writeFile(bundle_.path() + "/note.png", testsupport::pngBytes(10, 6, true));
        testsupport::writeFile(bundle_.path() + "/note@2x.png", testsupport::pngBytes(20, 12, true));
        testsupport::writeFile(bundle_.path() + "/plain.png", testsupport::pngBytes(8, 4, false));
        // Decoded by content: a JPEG under a .png name is still found.
        testsupport::writeFile(bundle_.path() + "/photo.png", testsupport::jpegBytes(16, 16));
    }
    void TearDown() override
    {
        base::Bundle::mainBundle().setResourcePath(savedBundle_);
        ui::Screen::setMainScreen(savedScreen_);
        // Pictures found by name are shared between lookups, so they are dropped before another
        // test fills a different folder with the same names.
        Image::purgeNamedImages();
    }

    testsupport::TemporaryFolder bundle_;
    std::string savedBundle_;
    ui::Screen savedScreen_;
};

TEST_F(NamedImageTest, TakesTheDoubleDensityVariantOnlyOnAScaleTwoScreen)
{
    struct Case {
        ui::Screen screen;
        const char* name;
        int pixelWidth;
        float scale;
        float pointWidth;
    };
    // Points are pixels divided by scale: 20 / 2 = 10 for "note" on a dense screen, 10 / 1 = 10
    // elsewhere. "plain" has no 2x file, so even a dense screen gets its 8 pixels at scale 1.
    for (Case c : {Case{ui::Screen::doubleDensityPhone(), "note.png", 20, 2, 10},
                   Case{ui::Screen::doubleDensityPhone(), "note", 20, 2, 10},
                   Case{ui::Screen::phone(), "note.png", 10, 1, 10},
                   Case{ui::Screen::tablet(), "note", 10, 1, 10},
                   Case{ui::Screen::doubleDensityPhone(), "plain.png", 8, 1, 8},
                   Case{ui::Screen::phone(), "photo.png", 16, 1, 16}}) {
        ui::Screen::setMainScreen(c.screen);
        auto image = Image::named(c.name);
        ASSERT_TRUE(image.has_value()) << c.name;
        EXPECT_EQ(image->pixelWidth(), c.pixelWidth) << c.name << " at " << c.screen.scale();
        EXPECT_EQ(image->scale(), c.scale) << c.name << " at " << c.screen.scale();
        EXPECT_EQ(image->width(), c.pointWidth) << c.name << " at " << c.screen.scale();
        EXPECT_EQ(image->source(), c.name);
    }
}

TEST_F(NamedImageTest, DecodesOnceAndKnowsNothingOfMissingNames)
{
    ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
    auto first = Image::named("note.png");
    auto again = Image::named("note.png");
    ASSERT_TRUE(first && again);
    EXPECT_TRUE(first->sharesPixelsWith(*again));
    EXPECT_FALSE(Image::named("missing.png").has_value());
    EXPECT_FALSE(Image::named("").has_value());

    auto fromFile = Image::fromFile(bundle_.path() + "/plain.png");
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(fromFile->source(), bundle_.path() + "/plain.png");
    // Bytes in memory have no name or path to report, so the source stays empty.
    EXPECT_EQ(Image::fromData(testsupport::pngBytes(2, 2, false))->source(), "");
}

} // namespace
