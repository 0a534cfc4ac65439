/*
 * Checks action sheets from the order of their buttons to the calls their delegate gets. A sheet
 * is built with optional cancel and destructive titles, shown in a view, and given time on the
 * virtual clock to slide in; then a tap, a key or a direct call dismisses it. The delegate logs
 * each step with a button index, so a dismissal reads "will" when it starts and "did" once the
 * slide is over, with "clicked" in front when a button was tapped or Escape stood in for it.
 */
#include "tests/platform/ui/alerts/PanelTestFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using paneltest::Calls;
using paneltest::SheetDelegate;
using ui::ActionSheet;
using ui::Key;

namespace {

using Titles = std::vector<std::string>;

class ActionSheetTest : public paneltest::PanelTestFixture {
protected:
    std::shared_ptr<ActionSheet> sheet(std::string title, std::optional<std::string> cancel,
                                       std::optional<std::string> destructive, Titles others)
    {
        auto made = std::make_shared<ActionSheet>(std::move(title), &delegate, std::move(cancel),
                                                  std::move(destructive), std::move(others));
        made->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
        return made;
    }

    // Shown in a view of the main window, slid into place.
    std::shared_ptr<ActionSheet> shownSheet(std::optional<std::string> destructive, Titles others,
                                            std::string title = "")
    {
        auto shown = sheet(std::move(title), "Cancel", std::move(destructive), std::move(others));
        shown->showInView(*root_);
        // Buttons are tapped and frames read after this, so the slide has to be over first.
        wait(kSheetSlide);
        return shown;
    }

    void SetUp() override
    {
        // The base comes first because the next line needs the window.
        PanelTestFixture::SetUp();
        root_ = add(std::make_shared<ui::View>(window_->bounds()));
    }

    SheetDelegate delegate;
    ui::View* root_ = nullptr;
};

TEST_F(ActionSheetTest, DestructiveComesFirstThenTheOthersThenCancelLast)
{
    struct Case {
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        Titles others;
        Titles titles;
        int destructiveIndex;
        int firstOtherIndex;
        int cancelIndex;
    };
    // An index of -1 means there is no such button. The destructive button takes index 0 when
    // present and moves the others to start at 1; without it they start at 0. Cancel takes the
    // last index, whatever comes before it.
    const Case cases[] = {
        {"Cancel", "Delete", {"Change text"}, {"Delete", "Change text", "Cancel"}, 0, 1, 2},
        {"Cancel", "Delete", {}, {"Delete", "Cancel"}, 0, -1, 1},
        {"Cancel", std::nullopt, {"A", "B"}, {"A", "B", "Cancel"}, -1, 0, 2},
        {std::nullopt, "Delete", {"A"}, {"Delete", "A"}, 0, 1, -1},
        {std::nullopt, std::nullopt, {"A"}, {"A"}, -1, 0, -1},
        {std::nullopt, std::nullopt, {}, {}, -1, -1, -1},
    };
    for (const auto& c : cases) {
        auto made = sheet("", c.cancel, c.destructive, c.others);
        Titles titles;
        // A missing title becomes "?", so it shows up as a failed comparison instead of reading an
        // empty optional.
        for (int index = 0; index < made->numberOfButtons(); ++index)
            titles.push_back(made->buttonTitleAtIndex(index).value_or("?"));
        SCOPED_TRACE(testing::PrintToString(c.titles));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(made->destructiveButtonIndex(), c.destructiveIndex);
        EXPECT_EQ(made->firstOtherButtonIndex(), c.firstOtherIndex);
        EXPECT_EQ(made->cancelButtonIndex(), c.cancelIndex);
    }
}

TEST_F(ActionSheetTest, ItSlidesUpFromBelowTheScreenToItsBottomAndBackDown)
{
    auto made = sheet("", "Cancel", "Delete", {"Change text"});
    made->setTag(-15);
    made->showInView(*root_);
    // Read after showing, when the sheet has been laid out for the screen it is on.
    const float height = made->bounds().height();
    // A centre half the sheet's height below 480 puts its top edge on the bottom of the screen, so
    // nothing of it is seen yet.
    EXPECT_GE(made->presentation().center.y, 480 + height / 2 - 0.5f);
    wait(kSheetSlide / 2);
    EXPECT_LT(made->presentation().center.y, 480 + height / 2);
    wait(kSheetSlide / 2);
    EXPECT_EQ(made->frame(), (ui::Rect{{0, 480 - height}, {320, height}}));
    EXPECT_EQ(made->presentation().center, made->center());
    // Showing and sliding must leave the caller's own tag alone.
    EXPECT_EQ(made->tag(), -15);

    made->dismissWithClickedButtonIndex(made->cancelButtonIndex(), true);
    wait(kSheetSlide);
    EXPECT_GE(made->presentation().center.y, 480 + height / 2 - 0.5f);
    // There is no "clicked" entry, since the sheet was dismissed by a call and not by a tap.
    EXPECT_EQ(delegate.calls, (Calls{"will 2", "did 2"}));
    EXPECT_EQ(keyWindow(), window_.get());
}

TEST_F(ActionSheetTest, ItSpansTheScreenOfTheViewItIsShownIn)
{
    auto tablet = std::make_shared<ui::Window>(ui::Screen::tablet().bounds());
    auto root = std::make_shared<ui::View>(tablet->bounds());
    // Taken before the pointer is moved away; the window's tree keeps the view alive from then on.
    ui::View& view = *root;
    tablet->addSubview(std::move(root));
    tablet->makeKeyAndVisible();

    auto made = sheet("", "Cancel", std::nullopt, {"A"});
    made->showInView(view);
    wait(kSheetSlide);
    EXPECT_EQ(keyWindow()->bounds(), tablet->bounds());
    EXPECT_EQ(made->frame().width(), 768);
    EXPECT_EQ(made->frame().maxY(), 1024);
    // The top is compared with itself, so this checks the rest: margins of 20 leave 768 - 40 = 728
    // points of width, with a height of 44.
    EXPECT_EQ(frameOnScreen(*made, 0), (ui::Rect{{20, frameOnScreen(*made, 0).minY()}, {728, 44}}));
}

TEST_F(ActionSheetTest, ButtonsStandInIndexOrderWithCancelSetApartAndATitleRowOnlyWhenThereIsATitle)
{
    auto untitled = shownSheet("Delete", {"Change text"});
    const ui::Rect destructive = frameOnScreen(*untitled, 0);
    const ui::Rect other = frameOnScreen(*untitled, 1);
    const ui::Rect cancel = frameOnScreen(*untitled, 2);
    // The first button starts 16 points below the top of the sheet, and margins of 20 leave 280 of
    // the 320 points.
    EXPECT_EQ(destructive, (ui::Rect{{20, untitled->frame().minY() + 16}, {280, 44}}));
    EXPECT_EQ(other.minY() - destructive.maxY(), 8);
    EXPECT_GT(cancel.minY() - other.maxY(), 8);
    EXPECT_LT(cancel.maxY(), 480);
    // Dismissed without a slide, so it is gone before the second sheet is shown; its frame is
    // still read for the comparison below.
    untitled->dismissWithClickedButtonIndex(2, false);

    auto titled = shownSheet("Delete", {"Change text"}, "Choose");
    // Without a title this distance is 16, so the title row has to add more than 12 points.
    EXPECT_GT(frameOnScreen(*titled, 0).minY() - titled->frame().minY(), 16 + 12);
    EXPECT_GT(titled->frame().height(), untitled->frame().height());
}

TEST_F(ActionSheetTest, EscapeTapsCancel)
{
    auto shown = shownSheet("Delete", {});
    press(Key::Escape);
    wait(kSheetSlide);
    // With no other buttons, cancel has index 1. Escape counts as a click, unlike a direct
    // dismissal.
    EXPECT_EQ(delegate.calls, (Calls{"clicked 1", "will 1", "did 1"}));
}

TEST_F(ActionSheetTest, EscapeDoesNothingWithoutCancel)
{
    auto made = sheet("", std::nullopt, "Delete", {"A"});
    made->showInView(*root_);
    wait(kSheetSlide);
    press(Key::Escape);
    press(Key::Return);
    wait(kSheetSlide);
    EXPECT_TRUE(delegate.calls.empty());
    // Return is pressed as well, and neither key may pick the destructive button or close the
    // sheet.
    EXPECT_TRUE(made->isVisible());
}

TEST_F(ActionSheetTest, ADelegateThatDismissesOnCancelItselfIsHarmless)
{
    auto shown = shownSheet("Delete", {"Change text"});
    // The sheet also goes away by itself after a click, so here dismissal is asked for twice, yet
    // "will" and "did" must each come once.
    delegate.onClick = [](ActionSheet& clicked, int index) {
        if (index == clicked.cancelButtonIndex())
            clicked.dismissWithClickedButtonIndex(clicked.cancelButtonIndex(), true);
    };
    tapButton(*shown, 2);
    wait(kSheetSlide);
    EXPECT_EQ(delegate.calls, (Calls{"clicked 2", "will 2", "did 2"}));
    EXPECT_EQ(keyWindow(), window_.get());

    delegate.calls.clear();
    auto again = shownSheet("Delete", {"Change text"});
    // The handler is still set but ignores this index, so the sheet has to dismiss itself.
    tapButton(*again, again->destructiveButtonIndex());
    wait(kSheetSlide);
    EXPECT_EQ(delegate.calls, (Calls{"clicked 0", "will 0", "did 0"}));
}

TEST_F(ActionSheetTest, KeysDoNothingWhileTheSheetSlidesAway)
{
    auto shown = shownSheet("Delete", {"Change text"});
    shown->dismissWithClickedButtonIndex(1, true);
    // The sheet is still on its way out with index 1; a click on cancel now would add entries for
    // index 2.
    press(Key::Escape);
    wait(kSheetSlide);
    EXPECT_EQ(delegate.calls, (Calls{"will 1", "did 1"}));
}

} // namespace
