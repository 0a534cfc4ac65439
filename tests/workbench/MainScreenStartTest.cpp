/*
 * Launches the application in the test's own process and checks how the main screen comes up and
 * how its workbenches, paging views, toolbar and picker button follow each other. A test writes a
 * seed first; calling seedNow before launch makes it a later launch, while leaving it out makes
 * the launch do the seeding behind an overlay. After that the tests drive the screen through its
 * own methods or simulated touches, let time pass with wait, and find views by tag, where null
 * means the view is not there.
 */
#include "core/AppPreference.h"
#include "core/DBManager.h"
#include "platform/ui/Application.h"
#include "platform/media/ImagePickerController.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/LoadingOverlay.h"
#include "tests/support/TestPictures.h"
#include "platform/ui/View.h"
#include "tests/support/MainScreenFixture.h"
#include "workbench/ViewTags.h"
#include "workbench/paging/BackgroundScrollView.h"
#include "workbench/paging/PicturePagingView.h"

using namespace ViewTags;
using testsupport::TestDevice;

namespace workbenchtest {
namespace {

class MainScreenStartTest : public MainScreenFixture {};

// Lists the indices whose page view exists. The paging view keeps a slot for pages not built yet,
// and those slots are null.
std::vector<int> builtPages(const BackgroundScrollView& paging)
{
    std::vector<int> pages;
    for (std::size_t i = 0; i < paging.pageViews().size(); ++i) {
        if (paging.pageViews()[i])
            pages.push_back(static_cast<int>(i));
    }
    return pages;
}

// Both ends are included: range(7, 17) has 11 numbers.
std::vector<int> range(int from, int to)
{
    std::vector<int> numbers;
    for (int i = from; i <= to; ++i)
        numbers.push_back(i);
    return numbers;
}

// There is no seedNow here, so the seeding is still to be done when the application launches.
TEST_F(MainScreenStartTest, FirstLaunchWaitsBehindTheLoadingOverlayUntilTheFirstTickAfterSeeding)
{
    writeSeed({});
    launch();

    // While the overlay shows, the toolbar, workbench and button row have not been built at all,
    // rather than being merely covered.
    ASSERT_NE(host::ViewFinder::findVisibleShowingText("main.initialize"), nullptr);
    EXPECT_EQ(tagged(kToolbar), nullptr);
    EXPECT_EQ(tagged(kWorkbench), nullptr);
    EXPECT_EQ(taggedInBar(kButtonRow), nullptr);

    // Half a second is enough for the seeding to end and for the tick that notices it to build the
    // screen.
    wait(0.5);
    EXPECT_EQ(host::ViewFinder::findVisibleShowingText("main.initialize"), nullptr);
    EXPECT_NE(tagged(kToolbar), nullptr);
    EXPECT_NE(tagged(kBackgroundPaging), nullptr);
    EXPECT_NE(taggedInBar(kButtonRow), nullptr);
    EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kBackgroundPaging);
    EXPECT_EQ(mainScreen().backgrounds().size(), 3u);
}

TEST_F(MainScreenStartTest, LaterLaunchShowsTheBackgroundWorkbenchAtOnceOnTheFirstBackground)
{
    writeSeed({});
    seedNow();
    launch();

    // Searches by type rather than by text, so a loading overlay with any caption would be found.
    EXPECT_EQ(host::ViewFinder::findVisible([](const ui::View& view) {
                  return dynamic_cast<const ui::LoadingOverlay*>(&view) != nullptr;
              }),
              nullptr);
    auto* paging = dynamic_cast<BackgroundScrollView*>(tagged(kBackgroundPaging));
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(paging->currentPage(), 0);
    EXPECT_EQ(mainScreen().background()->filename(), "bg01.jpg");
    EXPECT_EQ(mainScreen().screenframe()->filename(), "frame01.png");
    // Nothing photo-like exists before the photo workbench was built.
    EXPECT_EQ(tagged(kPhotoView), nullptr);
    EXPECT_EQ(delegate_->navController()->navigationBar().barStyle(), ui::BarStyle::BlackTranslucent);
    // Neither the application delegate nor the main screen may hold a timer once the data is ready
    // at launch.
    EXPECT_FALSE(delegate_->progressTimer()) << "no poll runs when nothing is to wait for";
    EXPECT_FALSE(mainScreen().progressTimer());
}

TEST_F(MainScreenStartTest, StoredOlderDataVersionRunsTheUpgradeWaitBeforeTheMainScreen)
{
    writeSeed({});
    seedNow();
    // The older version is stored after seeding and saved before the launch, which chooses the
    // upgrade path by it.
    AppPreference::sharedAppPreference().putValue("1.0.0", "CURRENT_VERSION");
    AppPreference::sharedAppPreference().save();
    launch();

    EXPECT_NE(host::ViewFinder::findVisibleShowingText("Upgrading..."), nullptr);
    // During the upgrade there is no navigation controller yet, so the main screen can't touch
    // data that is still being changed.
    EXPECT_EQ(delegate_->navController(), nullptr);
    wait(0.5);
    EXPECT_EQ(host::ViewFinder::findVisibleShowingText("Upgrading..."), nullptr);
    ASSERT_NE(delegate_->navController(), nullptr);
    EXPECT_NE(tagged(kBackgroundPaging), nullptr);
    // The new version has been stored by the end, so the next launch has no reason to upgrade
    // again.
    EXPECT_EQ(AppPreference::sharedAppPreference().getValue("CURRENT_VERSION")->string(), "1.1.0");
}

// Walks the application through its life cycle in the platform's order. The database closes on
// entering the background and is open again on entering the foreground, before the application
// becomes active.
TEST_F(MainScreenStartTest, DatabaseIsClosedInTheBackgroundAndTheBadgeClearedOnEveryActivation)
{
    writeSeed({});
    seedNow();
    launch();
    ui::Application& application = ui::Application::shared();
    EXPECT_TRUE(DBManager::getInstance().isOpened());
    application.resignActive();
    application.enterBackground();
    EXPECT_FALSE(DBManager::getInstance().isOpened());
    // Set while in the background, so the 0 found below must come from the return and not from the
    // launch.
    application.setApplicationIconBadgeNumber(3);
    application.enterForeground();
    EXPECT_TRUE(DBManager::getInstance().isOpened());
    application.becomeActive();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    // Terminating straight from the active state, with no step into the background, must close the
    // database as well.
    application.terminate();
    EXPECT_FALSE(DBManager::getInstance().isOpened());
}

TEST_F(MainScreenStartTest, ChosenBackgroundDecidesTheFirstWindowAndTheArrows)
{
    struct Case {
        int count;
        int chosen;
        std::vector<int> built;
        bool backwardShown;
        bool forwardShown;
    };
    // The window is the chosen page with five on either side, cut off at the ends of the list: 12
    // of 20 gives 7 to 17, 2 gives 0 to 7, and 19 gives 14 to 19. An arrow is hidden where no page
    // lies in its direction, so a single background shows neither.
    const Case cases[] = {
        {20, 12, range(7, 17), true, true},
        {20, 2, range(0, 7), true, true},
        {20, 0, range(0, 5), false, true},
        {20, 19, range(14, 19), true, false},
        {1, 0, {0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " backgrounds, chosen " << c.chosen);
        writeSeed({.backgrounds = c.count});
        seedNow();
        launch();
        openBackgroundWorkbenchAt(c.chosen);
        auto* paging = dynamic_cast<BackgroundScrollView*>(tagged(kBackgroundPaging));
        ASSERT_NE(paging, nullptr);
        EXPECT_EQ(paging->currentPage(), c.chosen);
        EXPECT_EQ(builtPages(*paging), c.built);
        EXPECT_EQ(!tagged(kBackwardArrow)->isHidden(), c.backwardShown);
        EXPECT_EQ(!tagged(kForwardArrow)->isHidden(), c.forwardShown);
        // Each case needs a fresh application, so the fixture is taken down and set up by hand.
        // Ending on SetUp keeps the pairs whole, because the framework calls TearDown once more
        // after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(MainScreenStartTest, PagingToTheFirstPageHidesTheBackwardArrowAndChoosesThatBackground)
{
    writeSeed({.backgrounds = 5});
    seedNow();
    launch();
    openBackgroundWorkbenchAt(1);
    // Dragging to the right by 240 points brings in the page before, from 1 to 0; the wait lets it
    // settle.
    person().drag({60, 300}, {300, 300});
    wait(1);
    EXPECT_EQ(mainScreen().background()->filename(), "bg01.jpg");
    EXPECT_TRUE(tagged(kBackwardArrow)->isHidden());
    EXPECT_FALSE(tagged(kForwardArrow)->isHidden());
}

TEST_F(MainScreenStartTest, ChangingWorkbenchWhileAPageSettlesKeepsThatPage)
{
    writeSeed({.backgrounds = 5});
    seedNow();
    launch();
    // No wait follows the drag, so the workbench changes while the page is still moving. The page
    // it was heading for, index 1, must already count as chosen.
    person().drag({280, 300}, {40, 300});
    mainScreen().loadFrameWorkbench();
    EXPECT_EQ(mainScreen().background()->filename(), "bg02.jpg");
}

// Rebuilding is checked on two ways back to the main screen: the end of a preview, which must
// restore the workbench that was showing, and a pick, which must open its workbench at the picked
// record.
TEST_F(MainScreenStartTest, ReturnsAndPicksRebuildTheRightWorkbenchOnTheRightPage)
{
    writeSeed({.backgrounds = 4, .frameHeights = {480, 270, 270}});
    seedNow();
    launch();
    struct Case {
        int shown;
        int rebuilt;
    };
    for (const Case& c : {Case{kPhotoView, kPhotoView}, Case{kFramePaging, kFramePaging},
                          Case{kBackgroundPaging, kBackgroundPaging}}) {
        if (c.shown == kPhotoView)
            mainScreen().loadPhotoWorkbench();
        else if (c.shown == kFramePaging)
            mainScreen().loadFrameWorkbench();
        else
            mainScreen().loadBackgroundWorkbrench();
        // With the old view gone, the lookup by tag below can find nothing but a rebuilt
        // workbench.
        tagged(kWorkbench)->removeFromSuperview(); // as the preview takes it
        mainScreen().didFinishPreview();
        EXPECT_EQ(mainScreen().currentWorkbenViewTag(), c.rebuilt);
        EXPECT_NE(tagged(c.rebuilt), nullptr);
    }

    // Picking goes by the record, and the page follows from its place in the list: the third
    // background opens page 2.
    mainScreen().didPickBackground(mainScreen().backgrounds().at(2));
    EXPECT_EQ(dynamic_cast<BackgroundScrollView*>(tagged(kBackgroundPaging))->currentPage(), 2);
    mainScreen().didPickFrame(mainScreen().screenframes().at(1));
    EXPECT_EQ(dynamic_cast<PicturePagingView*>(tagged(kFramePaging))->currentPage(), 1);
    // A picked record the list does not hold opens the first page and stays chosen.
    ScreenFrame unknown;
    unknown.setFrameID(999);
    mainScreen().didPickFrame(unknown);
    EXPECT_EQ(dynamic_cast<PicturePagingView*>(tagged(kFramePaging))->currentPage(), 0);
    EXPECT_EQ(mainScreen().screenframe()->frameID(), 999);
}

TEST_F(MainScreenStartTest, MemoryWarningKeepsOnlyTheWindowOfThePageOnScreen)
{
    writeSeed({.backgrounds = 40});
    seedNow();
    launch();
    openBackgroundWorkbenchAt(30);
    auto* paging = dynamic_cast<BackgroundScrollView*>(tagged(kBackgroundPaging));
    // These two calls ask for pages around 20 and 36 while 30 stays on screen, so there is
    // something outside the window to drop.
    paging->lazyLoadPageViews(20);
    paging->lazyLoadPageViews(36);
    ui::Application::shared().receiveMemoryWarning();
    // Five pages on either side of 30, the page on screen, and not of 36, the page asked for last.
    EXPECT_EQ(builtPages(*paging), range(25, 35));
}

TEST_F(MainScreenStartTest, ToolbarHighlightsTheWorkbenchAndThePickerButtonFollowsIt)
{
    writeSeed({});
    seedNow();
    launch();
    // Collects the picture names in subview order and skips the captions between the buttons. The
    // chosen workbench is the one whose picture ends in "-blue".
    auto toolbarPictures = [this] {
        std::vector<std::string> names;
        for (const auto& child : tagged(kToolbar)->subviews()) {
            if (auto* button = dynamic_cast<ui::Button*>(child.get()))
                names.push_back(button->imageForState(ui::ControlStateNormal)->source());
        }
        return names;
    };
    // The button is looked up at each call, so the result is right even if the row has been
    // rebuilt in between.
    auto pickerPicture = [this] {
        return dynamic_cast<ui::Button*>(taggedInBar(kPickerButton))->imageForState(ui::ControlStateNormal)->source();
    };
    EXPECT_EQ(toolbarPictures(), (std::vector<std::string>{"background-blue.png", "frame.png", "picture.png",
                                                            "help.png", "about.png"}));
    EXPECT_EQ(pickerPicture(), "background-picker.png");
    EXPECT_TRUE(taggedInBar(kDecorationButton)->isHidden());
    EXPECT_TRUE(taggedInBar(kDecorationCaption)->isHidden());

    mainScreen().loadPhotoWorkbench();
    EXPECT_EQ(toolbarPictures(), (std::vector<std::string>{"background.png", "frame.png", "picture-blue.png",
                                                            "help.png", "about.png"}));
    EXPECT_EQ(pickerPicture(), "picture-picker.png");
    EXPECT_FALSE(taggedInBar(kDecorationButton)->isHidden());
    EXPECT_FALSE(taggedInBar(kDecorationCaption)->isHidden());

    // Back in the frame workbench the picker button opens the frame picker, not the photo library.
    mainScreen().loadFrameWorkbench();
    EXPECT_EQ(pickerPicture(), "frame-picker.png");
    EXPECT_TRUE(taggedInBar(kDecorationButton)->isHidden());
    tapTag(kPickerButton);
    wait(1);
    ASSERT_NE(mainScreen().modalViewController(), nullptr);
    // The check above has shown that something was presented, so a null cast here means a picker
    // of another kind.
    EXPECT_EQ(dynamic_cast<media::ImagePickerController*>(mainScreen().modalViewController().get()), nullptr);
    // Closed without animation and given time, so that the main screen is free to present the
    // photo picker next.
    mainScreen().dismissModalViewControllerAnimated(false);
    wait(1);

    mainScreen().loadPhotoWorkbench();
    tapTag(kPickerButton);
    wait(1);
    EXPECT_NE(dynamic_cast<media::ImagePickerController*>(mainScreen().modalViewController().get()), nullptr);
}

TEST_F(MainScreenStartTest, ButtonsStandInSixEqualGapsOnEveryWidth)
{
    struct Case {
        TestDevice device;
        std::vector<float> lefts;
    };
    // Five buttons of 32 points leave 160 of the 320 points, or 26.67 for each of six gaps. The
    // second button starts at 2 × 26.67 + 32 = 85.33. On the tablet 768 - 160 = 608 gives gaps of
    // 101.33.
    const Case cases[] = {
        {TestDevice::Phone, {26.67f, 85.33f, 144, 202.67f, 261.33f}},
        {TestDevice::Tablet, {101.33f, 234.67f, 368, 501.33f, 634.67f}},
    };
    for (const auto& c : cases) {
        writeSeed({}, c.device);
        seedNow();
        launch(c.device);
        // The toolbar and the button row in the bar must place their buttons at the same
        // positions.
        for (ui::View* row : {tagged(kToolbar), taggedInBar(kButtonRow)}) {
            std::vector<float> lefts;
            for (const auto& child : row->subviews()) {
                if (auto* button = dynamic_cast<ui::Button*>(child.get())) {
                    lefts.push_back(button->frame().minX());
                    EXPECT_EQ(button->frame().size, (ui::Size{32, 32}));
                }
            }
            ASSERT_EQ(lefts.size(), 5u);
            for (std::size_t i = 0; i < 5; ++i)
                EXPECT_NEAR(lefts[i], c.lefts[i], 0.01);
        }
        float height = c.device == TestDevice::Tablet ? 1024 : 480;
        float width = c.device == TestDevice::Tablet ? 768 : 320;
        EXPECT_EQ(tagged(kToolbar)->frame().minY(), height - 44);
        // The strip is 32 points high and centred: on the phone it starts at 480 / 2 - 16 = 224.
        EXPECT_EQ(tagged(kScrollIndicator)->frame(), (ui::Rect{{0, height / 2 - 16}, {width, 32}}));
        EXPECT_EQ(tagged(kBackwardArrow)->frame().minX(), 0);
        EXPECT_EQ(tagged(kForwardArrow)->frame().minX(), width - 32);
        // Captions sit 27 points down, centred under their buttons.
        const auto& toolbar = tagged(kToolbar)->subviews();
        // Buttons stand at the odd positions with their captions right after them, so the loop
        // steps by two and begins past the first subview.
        for (std::size_t i = 1; i + 1 < toolbar.size(); i += 2) {
            EXPECT_EQ(toolbar[i + 1]->frame().minY(), 27);
            EXPECT_NEAR(toolbar[i + 1]->center().x, toolbar[i]->center().x, 0.01);
        }
        EXPECT_EQ(taggedInBar(kButtonRow)->frame().size.height, 44);
        // The device is fixed at launch, so the tablet case needs a fixture of its own.
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace workbenchtest
