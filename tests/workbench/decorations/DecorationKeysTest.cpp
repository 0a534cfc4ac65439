// Escape on the decoration palette and the note editor, sent to the window as the hosts send it.

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/workbench/decorations/DecorationCanvasFixture.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DecorationEditorViewController.h"
#include "workbench/decorations/DecorationInstance.h"
#include "workbench/decorations/DecorationPalette.h"
#include "workbench/decorations/DragableView.h"

#include <functional>
#include <string>

using namespace ViewTags;

namespace workbenchtest {
namespace {

// Checks that Escape closes the decoration palette and the note editor just as their own buttons
// do. escape() sends the key through the window, while the palette test also calls the main
// screen's handler directly to read whether it took the key. The view lookups run at each call, so
// they follow what is on screen at that moment.
class DecorationKeysTest : public DecorationCanvasFixture {
protected:
    void escape() { delegate_->window()->sendKey(ui::Key::Escape); }

    DecorationEditorViewController* shownEditor() const
    {
        // The cast of a null pointer is null, so no modal screen and one of another kind both end
        // as "no editor".
        auto* navigation = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
        return navigation ? dynamic_cast<DecorationEditorViewController*>(navigation->topViewController()) : nullptr;
    }

    std::string noteLabelText(int instanceID) const
    {
        auto* label = dynamic_cast<ui::Label*>(decorationView(instanceID)->viewWithTag(kNoteTextLabel));
        return label ? label->text() : "";
    }
};

TEST_F(DecorationKeysTest, EscapeClosesTheOpenPaletteAsItsButtonDoes)
{
    launchInPhotoWorkbench({{"deco01.png", 40, 40}});
    openPalette();
    ASSERT_NE(palette(), nullptr);

    EXPECT_TRUE(mainScreen().handleKey(ui::Key::Escape));
    // Already sliding away: nothing more to close.
    EXPECT_FALSE(mainScreen().handleKey(ui::Key::Escape));
    EXPECT_NE(palette(), nullptr);
    // The extra tenth of a second carries the clock past the end of the slide, when the strip is
    // removed.
    wait(DecorationPalette::kSlideDuration + 0.1);
    EXPECT_EQ(palette(), nullptr);

    openPalette();
    escape();
    wait(DecorationPalette::kSlideDuration + 0.1);
    EXPECT_EQ(palette(), nullptr);
    EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kPhotoView);
}

// Escape is Cancel, also while the text is being typed: the form closes, the note on the canvas
// keeps its look and the main screen is not told.
TEST_F(DecorationKeysTest, EscapeClosesTheNoteEditorAsCancelDoes)
{
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"cancel button", [this] { tapText("cancel"); }},
        {"escape", [this] { escape(); }},
    };
    std::vector<std::string> instanceTexts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launchInPhotoWorkbench({{"deco01_note.png", 60, 60}});
        openPalette();
        place(0);
        const std::string before = noteLabelText(-200);
        doubleTapDecoration(-200);
        tapText("main.button.change_text");
        ASSERT_NE(shownEditor(), nullptr);
        // Typing is left unfinished, so closing happens with the text view still active.
        delegate_->window()->sendText(" soon");

        c.close();
        wait(1);
        EXPECT_EQ(mainScreen().modalViewController(), nullptr);
        EXPECT_EQ(noteLabelText(-200), before);
        instanceTexts.push_back(mainScreen().decorationInstances().at(0)->text());
        // Restarts the fixture by hand so that the second way of closing begins with a fresh app;
        // the last SetUp() is matched by the TearDown() that gtest runs itself.
        TearDown();
        SetUp();
    }
    // The two results are compared with each other, not with a fixed text: Escape must leave the
    // record exactly as Cancel does.
    EXPECT_EQ(instanceTexts.at(1), instanceTexts.at(0));
}

} // namespace
} // namespace workbenchtest
