// Escape on the pickers and the preview, sent to the window as the hosts send it.

#include "tests/screens/PickerFixture.h"

#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "screens/BGPickerViewController.h"
#include "screens/FramePickerViewController.h"
#include "screens/PreviewViewController.h"
#include "workbench/ViewTags.h"

#include <functional>

namespace screenstest {
namespace {

using namespace ViewTags;

// Used after opening a screen and again after Escape, so that the presentation or dismissal is
// over before the checks look at the modal controller.
constexpr double kTransitionSeconds = 1;

class ScreenKeysTest : public PickerFixture {
protected:
    void SetUp() override
    {
        // The order matters: launch() starts the application on the device that seedCatalogue()
        // stored, here the default phone.
        PickerFixture::SetUp();
        seedCatalogue(4, 4);
        launch();
    }

    // The top screen of the navigation controller the main screen presents, or null when nothing
    // is presented or the modal is of another type.
    ui::ViewController* shownScreen() const
    {
        auto* navigation = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
        return navigation ? navigation->topViewController() : nullptr;
    }
};

// Each closes as its Cancel (or, for the preview, a touch) does: nothing is chosen, and the
// workbench it was opened from is on the main screen again.
TEST_F(ScreenKeysTest, EscapeClosesThePickersAndThePreviewWithoutAChoice)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        // A dynamic_cast of null gives null, so a screen that did not open yields false here.
        std::function<bool(ui::ViewController*)> isTheScreen;
        int workbench;
    };
    // The cases share one launched application. The first loads no workbench and relies on the one
    // shown after launch, so it has to stay ahead of the two that switch.
    const Case cases[] = {
        {"background picker", [this] { mainScreen().showBackgroundPicker(); },
         [](ui::ViewController* screen) { return dynamic_cast<BGPickerViewController*>(screen) != nullptr; },
         kBackgroundPaging},
        {"frame picker",
         [this] {
             mainScreen().loadFrameWorkbench();
             mainScreen().showFramePicker();
         },
         [](ui::ViewController* screen) { return dynamic_cast<FramePickerViewController*>(screen) != nullptr; },
         kFramePaging},
        {"preview",
         [this] {
             mainScreen().loadPhotoWorkbench();
             mainScreen().preview();
         },
         [](ui::ViewController* screen) { return dynamic_cast<PreviewViewController*>(screen) != nullptr; },
         kPhotoView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before opening, so that the IDs compared at the end show whether closing changed
        // the choice.
        auto background = mainScreen().background();
        auto frame = mainScreen().screenframe();
        c.open();
        person().wait(kTransitionSeconds);
        // A failure here ends the whole test, since the later cases would start with an unknown
        // screen up.
        ASSERT_TRUE(c.isTheScreen(shownScreen()));

        delegate_->window()->sendKey(ui::Key::Escape);
        person().wait(kTransitionSeconds);
        EXPECT_EQ(mainScreen().modalViewController(), nullptr);
        EXPECT_EQ(mainScreen().currentWorkbenViewTag(), c.workbench);
        EXPECT_NE(mainScreen().view()->viewWithTag(kWorkbench), nullptr);
        EXPECT_EQ(mainScreen().background()->backgroundID(), background->backgroundID());
        EXPECT_EQ(mainScreen().screenframe()->frameID(), frame->frameID());
    }
}

} // namespace
} // namespace screenstest
