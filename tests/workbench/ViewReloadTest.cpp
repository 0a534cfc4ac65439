// The main screen's view given up under another screen after a memory warning, and made again
// when that screen goes.

#include "platform/host/headless/ViewFinder.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tests/support/MainScreenFixture.h"
#include "tests/support/TestPictures.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DecorationPalette.h"
#include "workbench/decorations/DragableView.h"
#include "workbench/photo/PhotoScrollView.h"

#include <functional>
#include <string>

using namespace ViewTags;

namespace workbenchtest {
namespace {

// Starts each test from a launched application with one seeded frame. The helpers drive it as far
// as an open note editor and read back which pictures the rebuilt bars show.
class ViewReloadTest : public MainScreenFixture {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        writeSeed({.frameHeights = {480}});
        seedNow();
        launch();
    }

    void tapText(const std::string& text)
    {
        // A failed assertion here leaves only this helper, not the test that called it; the test's
        // own check for a modal screen then stops the case.
        ui::View* view = host::ViewFinder::findVisibleShowingText(text);
        ASSERT_NE(view, nullptr) << "no visible \"" << text << "\"";
        person().tapView(*view);
        wait(1);
    }

    // The first seeded decoration is a note: placed through the palette, its editor opened from
    // its menu.
    void openNoteEditor()
    {
        mainScreen().showDecorations();
        // The palette slides in, so its first cell is tapped only once the slide is over, with a
        // tenth of a second to spare.
        wait(DecorationPalette::kSlideDuration + 0.1);
        person().tapView(*tagged(kDecorationPalette)->subviews().at(0));
        wait(0.5);
        // Identities count down from -200 and are not reused, so this finds the new note only on
        // the first placement after a launch.
        auto* note = dynamic_cast<DragableView*>(tagged(decorationViewTag(-200)));
        ASSERT_NE(note, nullptr);
        mainScreen().doubleTapOnView(*note);
        wait(1);
        tapText("main.button.change_text");
    }

    std::string pickerPicture() const
    {
        return dynamic_cast<ui::Button*>(taggedInBar(kPickerButton))->imageForState(ui::ControlStateNormal)->source();
    }

    // The toolbar's highlighted button, by its picture.
    std::string highlightedInToolbar() const
    {
        // Children that are not buttons count as an empty picture and are passed over. With
        // "picture-blue.png" among the children that name is returned; with no blue picture the
        // result is empty, which matches no case.
        for (const auto& child : tagged(kToolbar)->subviews()) {
            auto* button = dynamic_cast<ui::Button*>(child.get());
            std::string picture = button ? button->imageForState(ui::ControlStateNormal)->source() : "";
            if (picture.ends_with("-blue.png"))
                return picture;
        }
        return "";
    }
};

// The person comes back to the workbench they were on, with the button row and the toolbar in its
// state.
TEST_F(ViewReloadTest, WorkbenchOnScreenIsBuiltAgainAfterAMemoryWarningUnderAnotherScreen)
{
    // The steps are functions because the warning has to fall between opening the screen and
    // closing it.
    struct Case {
        const char* name;
        std::function<void()> openWorkbench;
        std::function<void()> openScreen;
        std::function<void()> closeScreen;
        int workbench;
        const char* pickerPicture;
        const char* highlighted;
    };
    const Case cases[] = {
        {"note editor", [this] { mainScreen().loadPhotoWorkbench(); }, [this] { openNoteEditor(); },
         [this] { tapText("cancel"); }, kPhotoView, "picture-picker.png", "picture-blue.png"},
        {"photo picker", [this] { mainScreen().loadPhotoWorkbench(); },
         [this] {
             tapTag(kPickerButton);
             wait(1.5);
         },
         [this] {
             // The picker is closed by a queued answer, not by a tap, and the answer is queued
             // only after the memory warning, so the picker still covers the main screen when the
             // view is dropped.
             media::PhotoPickerAnswers::enqueue({true, {}});
             wait(2);
         },
         kPhotoView, "picture-picker.png", "picture-blue.png"},
        {"help over the frame workbench", [this] { mainScreen().loadFrameWorkbench(); },
         [this] {
             mainScreen().showHelp();
             wait(1);
         },
         [this] { tapText("done"); }, kFramePaging, "frame-picker.png", "frame-blue.png"},
    };
    // All cases share one launch, so each first loads its own workbench over what the case before
    // left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.openWorkbench();
        // Holding the photo view here keeps it alive through the warning, so the comparison at the
        // end cannot match a new view at a reused address.
        std::shared_ptr<PhotoScrollView> photo = mainScreen().photoView();
        c.openScreen();
        ASSERT_NE(mainScreen().modalViewController(), nullptr);
        ui::Application::shared().receiveMemoryWarning();
        // Without this the checks below could pass on the old view, with nothing built again.
        ASSERT_FALSE(mainScreen().isViewLoaded());

        c.closeScreen();
        EXPECT_EQ(mainScreen().modalViewController(), nullptr);
        EXPECT_EQ(mainScreen().currentWorkbenViewTag(), c.workbench);
        EXPECT_NE(tagged(c.workbench), nullptr);
        // Hidden everywhere but in the photo workbench: false for kPhotoView, true for
        // kFramePaging.
        EXPECT_EQ(taggedInBar(kDecorationButton)->isHidden(), c.workbench != kPhotoView);
        EXPECT_EQ(pickerPicture(), c.pickerPicture);
        EXPECT_EQ(highlightedInToolbar(), c.highlighted);
        if (photo) {
            EXPECT_EQ(tagged(kPhotoView), photo.get()) << "the kept photo view, decorations and all";
        }
    }
}

} // namespace
} // namespace workbenchtest
