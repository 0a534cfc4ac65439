// The main screen's shortcuts, sent to the window in-process as the hosts send them.

#include "platform/base/StandardPaths.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "screens/PreviewViewController.h"
#include "tests/workbench/MainScreenCommandsFixture.h"
#include "workbench/ViewTags.h"

#include <filesystem>
#include <functional>
#include <string>

using namespace ViewTags;

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

const ui::KeyCommand kSave = ui::KeyCommand::withCommand('s');
const ui::KeyCommand kPreview = ui::KeyCommand::withCommand('p');

class MainScreenKeysTest : public MainScreenCommandsFixture {
protected:
    // Goes through the window, as a real key press would, and returns whether the command was
    // taken.
    bool press(const ui::KeyCommand& command) { return delegate_->window()->sendKeyCommand(command); }

    int albumFileCount() const
    {
        // With an error code, a folder that does not exist yet counts as 0 files instead of
        // throwing.
        std::error_code error;
        int count = 0;
        for (auto it = fs::directory_iterator(base::StandardPaths::picturesDirectory() + "/Pindrel", error);
             !error && it != fs::directory_iterator(); ++it)
            ++count;
        return count;
    }

    // The preview is looked for on top of a modal navigation controller. Null covers nothing
    // presented, another kind of modal screen and another top screen alike.
    PreviewViewController* shownPreview() const
    {
        auto* navigation = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
        return navigation ? dynamic_cast<PreviewViewController*>(navigation->topViewController()) : nullptr;
    }
};

// Each shortcut does what its button does: Ctrl+S saves with the confirmation, Ctrl+P opens the
// preview holding the workbench.
TEST_F(MainScreenKeysTest, ShortcutsDoWhatTheirButtonsDo)
{
    struct Case {
        const char* name;
        ui::KeyCommand command;
        std::function<void()> expectDone;
    };
    const Case cases[] = {
        {"save", kSave,
         [this] {
             EXPECT_EQ(albumFileCount(), 1);
             EXPECT_NE(host::ViewFinder::findVisibleShowingText("save.alert.title"), nullptr);
             EXPECT_FALSE(tagged(kToolbar)->isHidden());
         }},
        {"preview", kPreview,
         [this] {
             // A failed ASSERT leaves just this lambda, which guards the dereferences below while
             // the loop still tears the round down.
             ASSERT_NE(shownPreview(), nullptr);
             ASSERT_NE(shownPreview()->workbench(), nullptr);
             EXPECT_EQ(shownPreview()->workbench()->tag(), kWorkbench);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launchSeeded();
        EXPECT_TRUE(press(c.command));
        wait(1);
        c.expectDone();
        TearDown();
        SetUp();
    }
}

// The shortcuts reach the screen only while it is in front with its buttons and nothing under way.
TEST_F(MainScreenKeysTest, ShortcutsAreRefusedWhileTheScreenIsNotReadyForThem)
{
    forEachStateNotReadyForCommands([this] {
        // Taken as a baseline because some states have acted already: the one with the save
        // confirmation up has called save() before this check runs.
        int saved = albumFileCount();
        auto presented = mainScreen().modalViewController();
        EXPECT_FALSE(mainScreen().isReadyForCommands());
        // Asked directly first, then through the window. The window's answer is not asserted, as
        // what counts on that path is that nothing gets saved or presented.
        EXPECT_FALSE(mainScreen().handleKeyCommand(kSave));
        EXPECT_FALSE(mainScreen().handleKeyCommand(kPreview));
        press(kSave);
        press(kPreview);
        // Gives a wrongly accepted command time to write its file or present its screen before the
        // state is compared.
        wait(1);
        EXPECT_EQ(albumFileCount(), saved);
        EXPECT_EQ(mainScreen().modalViewController(), presented);
    });
}

TEST_F(MainScreenKeysTest, OtherLettersAndEscapeWithNothingOpenAreLeftAlone)
{
    launchSeeded();
    EXPECT_FALSE(press(ui::KeyCommand::withCommand('x')));
    EXPECT_FALSE(mainScreen().handleKey(ui::Key::Escape));
    // Sent through the window as well, to show by the unchanged screen, workbench and album that
    // Escape has no effect there either.
    delegate_->window()->sendKey(ui::Key::Escape);
    wait(1);
    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kBackgroundPaging);
    EXPECT_EQ(albumFileCount(), 0);
}

} // namespace
} // namespace workbenchtest
