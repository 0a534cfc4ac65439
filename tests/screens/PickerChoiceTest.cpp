/*
 * Drives the background and frame pickers as a person would: open one from the button row, tap a
 * thumbnail or cancel, then check what the main screen shows. Seven pictures of each kind are
 * seeded and the application is launched before each test. After each step the clock has to run
 * on, because a picker opens and closes with a transition.
 */
#include "tests/screens/PickerFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "screens/BGPickerViewController.h"
#include "screens/FramePickerViewController.h"
#include "workbench/ViewTags.h"
#include "workbench/paging/BackgroundScrollView.h"
#include "workbench/paging/PicturePagingView.h"

namespace screenstest {
namespace {

using namespace ViewTags;

constexpr double kTransitionSeconds = 1;

class PickerChoiceTest : public PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        seedCatalogue(7, 7);
        launch();
    }

    // One button serves both pickers. Which one opens follows the workbench in use: backgrounds
    // after launch, frames after loadFrameWorkbench.
    void openPickerFromTheButtonRow()
    {
        ui::View* pickerButton = delegate_->navController()->navigationBar().viewWithTag(kPickerButton);
        ASSERT_NE(pickerButton, nullptr);
        person().tapView(*pickerButton);
        person().wait(kTransitionSeconds);
        ASSERT_NE(presentedPicker(), nullptr);
    }

    // Needs an open picker, since presentedPicker() is dereferenced before anything is checked.
    void tapThumbnail(int index)
    {
        ui::Button* button = thumbnailButton(*presentedPicker(), index);
        ASSERT_NE(button, nullptr);
        person().tapView(*button);
        person().wait(kTransitionSeconds);
    }

    ui::View* tagged(int tag) const { return mainScreen().view()->viewWithTag(tag); }
};

TEST_F(PickerChoiceTest, FifthBackgroundThumbnailBecomesTheShownBackground)
{
    openPickerFromTheButtonRow();
    auto* picker = dynamic_cast<BGPickerViewController*>(presentedPicker());
    ASSERT_NE(picker, nullptr);

    // Index 4 is the fifth thumbnail: with three to a row, the second one in the second row.
    tapThumbnail(4);

    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    ASSERT_TRUE(mainScreen().background());
    EXPECT_EQ(mainScreen().background()->filename(), mainScreen().backgrounds().at(4).filename());
    auto* paging = dynamic_cast<BackgroundScrollView*>(tagged(kBackgroundPaging));
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(paging->currentPage(), 4);
}

TEST_F(PickerChoiceTest, FifthFrameThumbnailBecomesTheShownFrame)
{
    mainScreen().loadFrameWorkbench();
    openPickerFromTheButtonRow();
    ASSERT_NE(dynamic_cast<FramePickerViewController*>(presentedPicker()), nullptr);

    tapThumbnail(4);

    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    ASSERT_TRUE(mainScreen().screenframe());
    EXPECT_EQ(mainScreen().screenframe()->filename(), mainScreen().screenframes().at(4).filename());
    auto* paging = dynamic_cast<PicturePagingView*>(tagged(kFramePaging));
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(paging->currentPage(), 4);
}

// The picker covers the main screen, so a memory warning drops its view; the choice, made before
// the picker closes, builds the chosen workbench as the only one.
TEST_F(PickerChoiceTest, AChoiceAfterAMemoryWarningLeavesOneWorkbenchShowingIt)
{
    // Both passes run in one application, so the frame pass starts from the main screen that the
    // background pass rebuilt.
    for (bool frames : {false, true}) {
        SCOPED_TRACE(frames ? "frames" : "backgrounds");
        if (frames)
            mainScreen().loadFrameWorkbench();
        openPickerFromTheButtonRow();
        ui::Application::shared().receiveMemoryWarning();
        ASSERT_FALSE(mainScreen().isViewLoaded());
        tapThumbnail(4);

        // Two would mean that reloading the view and applying the choice had each built a
        // workbench.
        int workbenches = 0;
        for (const auto& view : mainScreen().view()->subviews())
            workbenches += view->tag() == kWorkbench ? 1 : 0;
        EXPECT_EQ(workbenches, 1);
        auto* paging = dynamic_cast<PicturePagingView*>(tagged(frames ? kFramePaging : kBackgroundPaging));
        ASSERT_NE(paging, nullptr);
        EXPECT_EQ(paging->currentPage(), 4);
        EXPECT_EQ(mainScreen().currentWorkbenViewTag(), frames ? kFramePaging : kBackgroundPaging);
    }
}

TEST_F(PickerChoiceTest, CancelClosesWithoutAChoice)
{
    // The third background is set first, so a cancel that fell back to the first or took another
    // picture would show.
    mainScreen().setBackground(mainScreen().backgrounds().at(2));
    openPickerFromTheButtonRow();
    // Fires the bar button's action directly, without a tap on the screen.
    presentedPicker()->navigationItem().rightBarButtonItem()->trigger();
    person().wait(kTransitionSeconds);

    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(mainScreen().background()->filename(), mainScreen().backgrounds().at(2).filename());
}

} // namespace
} // namespace screenstest
