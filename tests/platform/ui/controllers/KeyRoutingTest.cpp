// Keys and shortcuts as the host sends them to the key window, with no view holding the focus:
// they reach the screen in front, and an alert or action sheet over it takes Escape first.

#include "tests/platform/ui/alerts/PanelTestFixture.h"
#include "tests/platform/ui/controllers/RecordingController.h"

#include "platform/ui/controllers/ModalTransition.h"
#include "platform/ui/controllers/NavigationController.h"

using controllertest::RecordingController;

namespace {

using Log = std::vector<std::string>;

// A screen that closes on Escape and saves on Ctrl+S, and writes down which it did.
class KeyScreen : public RecordingController {
public:
    KeyScreen(std::string name, std::shared_ptr<Log> log) : RecordingController(name, log), name_(name), log_(log) {}

    bool handleKey(ui::Key key) override
    {
        if (key != ui::Key::Escape)
            return false;
        log_->push_back(name_ + " escape");
        return true;
    }
    bool handleKeyCommand(const ui::KeyCommand& command) override
    {
        if (command != ui::KeyCommand::withCommand(U's'))
            return false;
        log_->push_back(name_ + " ctrl+s");
        return true;
    }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

struct ClickRecorder : ui::AlertViewDelegate, ui::ActionSheetDelegate {
    void clickedButtonAtIndex(ui::AlertView&, int index) override { log->push_back("alert " + std::to_string(index)); }
    void clickedButtonAtIndex(ui::ActionSheet&, int index) override { log->push_back("sheet " + std::to_string(index)); }
    std::shared_ptr<Log> log;
};

class KeyRoutingTest : public paneltest::PanelTestFixture {
protected:
    void SetUp() override
    {
        PanelTestFixture::SetUp();
        main_ = std::make_shared<KeyScreen>("main", log_);
        navigation_ = std::make_shared<ui::NavigationController>(main_);
        // As an application sets its window up: the navigation controller's view, no root view,
        // and a view of no screen in front of it.
        window_->addSubview(navigation_->view());
        window_->addSubview(std::make_shared<ui::View>(ui::Rect{{0, 0}, {10, 10}}));
        clicks_.log = log_;
    }

    void TearDown() override
    {
        ui::ModalTransition::finishRunning();
        PanelTestFixture::TearDown();
    }

    // What Escape and then Ctrl+S did, sent as the host sends them; the log is emptied.
    Log pressEscapeAndSave()
    {
        log_->clear();
        keyWindow()->sendKey(ui::Key::Escape);
        shortcutTaken_ = keyWindow()->sendKeyCommand(ui::KeyCommand::withCommand(U's'));
        Log heard;
        for (const auto& line : *log_) {
            if (line.find('.') == std::string::npos) // appearance callbacks are not what a key did
                heard.push_back(line);
        }
        log_->clear();
        return heard;
    }

    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    std::shared_ptr<KeyScreen> main_;
    std::shared_ptr<ui::NavigationController> navigation_;
    ClickRecorder clicks_;
    bool shortcutTaken_ = false;
};

TEST_F(KeyRoutingTest, TheTopScreenOfTheNavigationControllerTakesThem)
{
    EXPECT_EQ(pressEscapeAndSave(), (Log{"main escape", "main ctrl+s"}));
    EXPECT_TRUE(shortcutTaken_);
    // A shortcut no screen offers is nobody's: the host leaves it to the desktop.
    EXPECT_FALSE(keyWindow()->sendKeyCommand(ui::KeyCommand::withCommand(U'q')));
}

TEST_F(KeyRoutingTest, APresentedScreenTakesThemWrappedOrPlainAndGivesThemBackWhenDismissed)
{
    struct Case {
        const char* what;
        bool wrapped;
        bool animated;
    };
    const Case cases[] = {{"wrapped in a navigation controller", true, true}, {"plain", false, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        auto editor = std::make_shared<KeyScreen>("editor", log_);
        std::shared_ptr<ui::ViewController> presented = editor;
        if (item.wrapped)
            presented = std::make_shared<ui::NavigationController>(editor);
        main_->presentModalViewController(presented, item.animated);
        wait(1);
        EXPECT_EQ(pressEscapeAndSave(), (Log{"editor escape", "editor ctrl+s"}));
        main_->dismissModalViewControllerAnimated(item.animated);
        wait(1);
        EXPECT_EQ(pressEscapeAndSave(), (Log{"main escape", "main ctrl+s"}));
    }
}

TEST_F(KeyRoutingTest, AnAlertOrActionSheetOverTheScreenTakesEscapeFirstAndNoShortcutPassesIt)
{
    auto editor = std::make_shared<KeyScreen>("editor", log_);
    main_->presentModalViewController(std::make_shared<ui::NavigationController>(editor), false);

    auto alert = std::make_shared<ui::AlertView>("Delete?", "", &clicks_, "Cancel", std::vector<std::string>{"Delete"});
    alert->show();
    wait(kAlertFade);
    EXPECT_EQ(pressEscapeAndSave(), (Log{"alert 0"})) << "the screen under the alert hears nothing";
    EXPECT_FALSE(shortcutTaken_);
    wait(kAlertFade);

    auto sheet = std::make_shared<ui::ActionSheet>("Share", &clicks_, "Cancel", std::optional<std::string>(),
                                                   std::vector<std::string>{"Mail"});
    sheet->showInView(*editor->view());
    wait(kSheetSlide);
    EXPECT_EQ(pressEscapeAndSave(), (Log{"sheet 1"}));
    EXPECT_FALSE(shortcutTaken_);
    wait(kSheetSlide);

    EXPECT_EQ(pressEscapeAndSave(), (Log{"editor escape", "editor ctrl+s"})) << "both gone, the screen hears again";
}

} // namespace
