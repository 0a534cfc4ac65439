// The strip of decoration thumbnails: how it is laid out, how it slides, and who takes it away.

#include "catalogue/DecorationService.h"
#include "common/CommonUtils.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/TestPictures.h"
#include "tests/workbench/decorations/DecorationCanvasFixture.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DecorationInstance.h"

using namespace ViewTags;

namespace workbenchtest {
namespace {

// Opens the strip over the photo workbench and checks its layout, its slide away and what a tap on
// a cell adds to the main screen's instances. Picture files and catalogue entries are set up by
// the launch, before the strip is opened, because opening it builds the cells. A closing strip
// stays in the view tree until its slide ends, so most checks depend on how far the clock has
// moved.
class DecorationPaletteTest : public DecorationCanvasFixture {
protected:
    void pressDecorationButton() { person().tapView(*taggedInBar(kDecorationButton)); }

    // The navigation bar's row: preview is its first view, save its third (after preview's caption).
    void pressRowButton(int view)
    {
        person().tapView(*taggedInBar(kButtonRow)->subviews().at(view));
        wait(1);
    }

    ui::ImageView* thumbnail(int index) const
    {
        // A cell's first subview is its picture view.
        return dynamic_cast<ui::ImageView*>(palette()->subviews().at(index)->subviews().at(0).get());
    }
};

TEST_F(DecorationPaletteTest, TenEntriesMakeOneSidewaysRowBelowTheBars)
{
    std::vector<DecorationFile> files;
    for (int i = 1; i <= 10; ++i)
        files.push_back({numberedName("deco", i, ".png")});
    launchInPhotoWorkbench(files);
    openPalette();

    ui::ScrollView* strip = palette();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->superview(), tagged(kWorkbench));
    EXPECT_EQ(strip->superview()->subviews().back().get(), strip);
    EXPECT_EQ(strip->frame(), (ui::Rect{{0, 64}, {320, 50}}));
    // Ten cells of 50 make 500, wider than the 320 of the strip, so it scrolls sideways; the
    // height equals the strip's and leaves nothing to scroll vertically.
    EXPECT_EQ(strip->contentSize(), (ui::Size{500, 50}));
    EXPECT_TRUE(strip->isScrollEnabled());
    EXPECT_FALSE(strip->showsHorizontalScrollIndicator());
    EXPECT_FALSE(strip->showsVerticalScrollIndicator());
    ASSERT_EQ(strip->subviews().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(strip->subviews()[i]->tag(), i);
        EXPECT_EQ(strip->subviews()[i]->frame(), (ui::Rect{{i * 50.0f, 0}, {50, 50}}));
    }

    // The finger moves along y 89, the middle of a strip that runs from 64 to 114. The last cell
    // starts at 450, so it comes into view only after scrolling.
    person().drag({300, 89}, {100, 89});
    wait(2);
    EXPECT_GT(strip->contentOffset().x, 0);
    // The last cell, scrolled into view, places its decoration; the palette stays open.
    ui::View* last = host::ViewFinder::findVisibleWithTag(9);
    ASSERT_NE(last, nullptr);
    person().tapView(*last);
    wait(0.5);
    ASSERT_EQ(mainScreen().decorationInstances().size(), 1u);
    EXPECT_EQ(mainScreen().decorationInstances()[0]->filename(), "deco10.png");
    EXPECT_EQ(palette(), strip);
}

TEST_F(DecorationPaletteTest, NarrowThumbnailKeepsItsSizeWideOneIsFittedAndUnreadableOneLeavesAnEmptyCell)
{
    launchInPhotoWorkbench({{"deco01.png", 40, 80}, {"deco02.png", 80, 40}, {"deco03.png"}});
    // The unreadable file has to be in place before the strip opens and loads its thumbnails.
    testsupport::writeFile(CommonUtils::decorationResPath() + "/deco03.png", "not a picture");
    openPalette();

    // 40 is narrower than the cell's 50, so the picture keeps its size and is centred: (50 - 40) /
    // 2 = 5 across and (50 - 80) / 2 = -15 down.
    EXPECT_EQ(thumbnail(0)->frame(), (ui::Rect{{5, -15}, {40, 80}}));
    EXPECT_EQ(thumbnail(1)->frame(), (ui::Rect{{0, 0}, {50, 50}}));
    EXPECT_EQ(thumbnail(1)->contentMode(), ui::ContentMode::ScaleAspectFit);
    // 80 wide is scaled by 50 / 80 to 50 x 25, which leaves 12.5 above and below.
    EXPECT_EQ(thumbnail(1)->imageRect(), (ui::Rect{{0, 12.5f}, {50, 25}}));
    EXPECT_FALSE(thumbnail(2)->image());

    place(2);
    ASSERT_EQ(mainScreen().decorationInstances().size(), 1u);
    EXPECT_EQ(mainScreen().decorationInstances()[0]->filename(), "deco03.png");
}

TEST_F(DecorationPaletteTest, PressedWhileClosingItSlidesAgainAndGoesWhenTheFirstSlideEnds)
{
    launchInPhotoWorkbench({{"deco01.png"}});
    openPalette();
    ui::ScrollView* strip = palette();

    pressDecorationButton();
    EXPECT_EQ(palette(), strip);
    // The frame takes its end position at once, one strip height above the top, while the view
    // itself is still there.
    EXPECT_EQ(strip->frame(), (ui::Rect{{0, -50}, {320, 50}}));
    wait(0.3);
    pressDecorationButton();
    EXPECT_EQ(palette(), strip);
    // This is 0.55 s after the first press but only 0.25 s after the second, so a strip gone by
    // now was removed by the end of the first slide.
    wait(0.25);
    EXPECT_EQ(palette(), nullptr);
    wait(0.5); // the second slide ends with nothing left to remove

    openPalette();
    EXPECT_NE(palette(), nullptr);
}

TEST_F(DecorationPaletteTest, SlideOfAStripThatWasReplacedLeavesTheNewOne)
{
    launchInPhotoWorkbench({{"deco01.png"}});
    openPalette();
    pressDecorationButton();
    // Reloading drops the old strip in the middle of its slide, whose end is still to come when
    // the new strip opens.
    mainScreen().loadPhotoWorkbench();
    EXPECT_EQ(palette(), nullptr);
    pressDecorationButton();
    ui::ScrollView* fresh = palette();
    ASSERT_NE(fresh, nullptr);
    // Long enough for the old slide's end to pass; it must not take the new strip with it.
    wait(1);
    EXPECT_EQ(palette(), fresh);
}

TEST_F(DecorationPaletteTest, SavingAndPreviewingTakeItAway)
{
    launchInPhotoWorkbench({{"deco01.png"}});
    openPalette();
    pressRowButton(2); // save
    EXPECT_EQ(host::ViewFinder::findAnyWithTag(kDecorationPalette), nullptr);
    ui::View* ok = host::ViewFinder::findVisibleShowingText("ok");
    ASSERT_NE(ok, nullptr);
    person().tapView(*ok);
    wait(1);
    EXPECT_EQ(palette(), nullptr);

    openPalette();
    pressRowButton(0); // preview
    EXPECT_NE(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(host::ViewFinder::findAnyWithTag(kDecorationPalette), nullptr);
    // A tap in the middle of the 320 x 480 screen closes the preview.
    person().tap({160, 240});
    wait(1.5);
    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_NE(tagged(kPhotoView), nullptr);
    EXPECT_EQ(palette(), nullptr);
}

// A download adds to the catalogue while the strip is open: its cells stay as they were made, the
// new entry shows when it opens again, and a cell whose entry is gone places nothing.
TEST_F(DecorationPaletteTest, CellsNameTheCatalogueEntryAtTheTapAndANewEntryShowsOnReopening)
{
    launchInPhotoWorkbench({{"deco01.png"}, {"deco02.png"}});
    openPalette();
    writePicture(CommonUtils::decorationResPath() + "/deco03.png", 30, 30);
    Decoration added;
    added.setFilename("deco03.png");
    DecorationService::sharedDecorationService().saveDecoration(added);
    // The main screen takes the new entry into its list here, while the open strip keeps its two
    // cells.
    mainScreen().didFinishDownload();
    ASSERT_EQ(mainScreen().decorations().size(), 3u);

    EXPECT_EQ(palette()->subviews().size(), 2u);
    place(1);
    pressDecorationButton();
    wait(1);
    openPalette();
    ASSERT_EQ(palette()->subviews().size(), 3u);
    place(2);
    ASSERT_EQ(mainScreen().decorationInstances().size(), 2u);
    EXPECT_EQ(mainScreen().decorationInstances()[0]->filename(), "deco02.png");
    EXPECT_EQ(mainScreen().decorationInstances()[1]->filename(), "deco03.png");

    // The strip still has three cells but the list behind them is empty, so index 0 finds no
    // entry.
    mainScreen().setDecorations({});
    place(0);
    EXPECT_EQ(mainScreen().decorationInstances().size(), 2u);
    // Ids count down from -200: the two placements took -200 and -201, and the tap without an
    // entry used none.
    EXPECT_EQ(mainScreen().nextDecoInstanceID(), -202);
}

} // namespace
} // namespace workbenchtest
