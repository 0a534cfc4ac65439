/*
 * Drives alerts through show, tap, key press and dismissal, and checks three results: what the
 * delegate was told and in which order, which window is key, and where the panel and its buttons
 * stand. alert() builds an alert that reports to the test's delegate; shownAlert() also shows it
 * and waits out the fade, so most tests begin with the alert in place. A test then acts, lets time
 * pass with wait() and compares the whole list of calls, so a missing, extra or misplaced call
 * fails. Tests that show one alert after another dismiss the first, because a second would wait
 * behind it.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/RecordingView.h"
#include "tests/platform/ui/alerts/PanelTestFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using paneltest::AlertDelegate;
using paneltest::Calls;
using ui::AlertView;
using ui::Key;

namespace {

using Titles = std::vector<std::string>;

// Writes to a log that outlives it, so that a call made after it has gone shows in the log (and
// trips the address sanitizer); its end is written as "gone". A click is written after onClick
// has run, so that a delegate destroyed in the middle of its own call shows too.
class OutlivedLogDelegate : public ui::AlertViewDelegate {
public:
    explicit OutlivedLogDelegate(std::shared_ptr<Calls> log) : log_(std::move(log)) {}
    ~OutlivedLogDelegate() override { log_->push_back("gone"); }

    void clickedButtonAtIndex(AlertView&, int index) override
    {
        // onClick may let go of the last outside owner of this object while this method still
        // runs. Reading log_ afterwards works only if the alert holds a strong reference for the
        // length of the call, which is what the "clicked 1" before "gone" in the log proves.
        if (onClick)
            onClick();
        log_->push_back("clicked " + std::to_string(index));
    }
    void willDismissWithButtonIndex(AlertView&, int index) override { log_->push_back("will " + std::to_string(index)); }
    void didDismissWithButtonIndex(AlertView&, int index) override { log_->push_back("did " + std::to_string(index)); }

    std::function<void()> onClick;

private:
    std::shared_ptr<Calls> log_;
};

class AlertViewTest : public paneltest::PanelTestFixture {
protected:
    // Builds without showing. A cancel of nullopt means no cancel button, which is different from
    // an empty list of others.
    std::shared_ptr<AlertView> alert(std::optional<std::string> cancel, Titles others)
    {
        return std::make_shared<AlertView>("Title", "First line\nSecond line", &delegate, std::move(cancel),
                                           std::move(others));
    }

    // Shown and grown into place.
    std::shared_ptr<AlertView> shownAlert(std::optional<std::string> cancel, Titles others)
    {
        auto shown = alert(std::move(cancel), std::move(others));
        shown->show();
        wait(kAlertFade);
        return shown;
    }

    static Titles titlesOf(const AlertView& alert)
    {
        // A missing title becomes "?" in the list, so a wrong index range shows as a readable
        // mismatch and not as an exception.
        Titles titles;
        for (int index = 0; index < alert.numberOfButtons(); ++index)
            titles.push_back(alert.buttonTitleAtIndex(index).value_or("?"));
        return titles;
    }

    // Alerts from alert() are given its bare address. TearDown resets the panel queue before
    // GoogleTest destroys the fixture's members, so the delegate is still there while panels are
    // cleared.
    AlertDelegate delegate;
};

TEST_F(AlertViewTest, CancelComesFirstThenTheOthersInOrder)
{
    // An index of -1 means there is no such button. With cancel "No" and others "Yes" and "Later",
    // "No" is 0 and "Yes" is 1; without a cancel title "Yes" moves up to 0 and the cancel index is
    // -1.
    struct Case {
        std::optional<std::string> cancel;
        Titles others;
        Titles titles;
        int cancelIndex;
        int firstOtherIndex;
    };
    const Case cases[] = {
        {"Cancel", {}, {"Cancel"}, 0, -1},
        {"No", {"Yes", "Later"}, {"No", "Yes", "Later"}, 0, 1},
        {std::nullopt, {"Yes", "Later"}, {"Yes", "Later"}, -1, 0},
        {std::nullopt, {}, {}, -1, -1},
    };
    for (const auto& c : cases) {
        auto made = alert(c.cancel, c.others);
        // The four rows have 1, 3, 2 and 0 buttons, so the count alone tells which row failed.
        SCOPED_TRACE(made->numberOfButtons());
        EXPECT_EQ(titlesOf(*made), c.titles);
        EXPECT_EQ(made->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(made->firstOtherButtonIndex(), c.firstOtherIndex);
        // The two indexes just outside the range. -1 matters most, because a caller may pass on a
        // cancelButtonIndex() that found nothing.
        EXPECT_EQ(made->buttonTitleAtIndex(-1), std::nullopt);
        EXPECT_EQ(made->buttonTitleAtIndex(made->numberOfButtons()), std::nullopt);
    }
}

TEST_F(AlertViewTest, AnAddedButtonGoesLastAndCountsAsAnOtherButton)
{
    // Starts with no other button, so "More" at index 1 becomes the first one; "Most" at 2 must
    // then leave that index at 1.
    auto made = alert("OK", {});
    EXPECT_EQ(made->addButtonWithTitle("More"), 1);
    EXPECT_EQ(made->firstOtherButtonIndex(), 1);
    EXPECT_EQ(made->addButtonWithTitle("Most"), 2);
    EXPECT_EQ(made->firstOtherButtonIndex(), 1);
    EXPECT_EQ(titlesOf(*made), (Titles{"OK", "More", "Most"}));
}

// An application that shows an alert while it launches and only then puts its window on screen.
TEST_F(AlertViewTest, AnAlertStaysInFrontAndTakesTheTapsWhenAWindowIsMadeKeyAfterIt)
{
    auto shown = shownAlert("No", {"Yes"});
    // Kept as a plain address to compare with; it is not followed once the alert has closed.
    ui::Window* own = shown->window();
    auto launched = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    launched->makeKeyAndVisible();

    EXPECT_EQ(keyWindow(), own);
    // The last entry of windows() is taken as the one in front, so the newer window has to be
    // placed below the alert's.
    EXPECT_EQ(ui::Application::shared().windows().back().get(), own);
    tapButton(*shown, 1);
    // No "did 1" yet: that call comes only when the fade has ended.
    EXPECT_EQ(delegate.calls, (Calls{"clicked 1", "will 1"}));

    wait(kAlertFade);
    // Key status goes to the window that asked for it while the alert was up, and not back to the
    // one that was key when the alert appeared.
    EXPECT_EQ(keyWindow(), launched.get());
    EXPECT_EQ(ui::Application::shared().windows().back(), launched);
}

TEST_F(AlertViewTest, ATappedButtonReachesTheDelegateAndTheAlertFadesAwayWithItsWindow)
{
    ui::Window* main = window_.get();
    auto shown = shownAlert("No", {"Yes", "Later"});
    ui::Window* own = keyWindow();
    ASSERT_NE(own, main);
    EXPECT_EQ(own->bounds(), ui::Screen::mainScreen().bounds());
    EXPECT_EQ(shown->window(), own);
    // The main window and the alert's own.
    EXPECT_EQ(ui::Application::shared().windows().size(), 2u);

    tapButton(*shown, 2);
    EXPECT_EQ(delegate.calls, (Calls{"clicked 2", "will 2"}));
    // Between the lifted finger and the end of the fade the alert still counts as visible and its
    // window stays key, so the main window gets no keys too early.
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(keyWindow(), own);

    wait(kAlertFade);
    EXPECT_EQ(delegate.calls, (Calls{"clicked 2", "will 2", "did 2"}));
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(keyWindow(), main);
    EXPECT_EQ(ui::Application::shared().windows().size(), 1u);
    // The test still holds the alert here, so the link to its window has to be cut by the
    // dismissal and not by the alert's destruction.
    EXPECT_EQ(shown->window(), nullptr);
}

TEST_F(AlertViewTest, AnAlertLetGoByItsCallerStaysUntilItIsDismissedAndThenGoes)
{
    std::weak_ptr<AlertView> watched;
    {
        // The scope below ends the only strong reference the test has, so the alert survives only
        // if showing it makes something else own it. The null delegate also checks that a
        // dismissal works with nobody to tell.
        auto letGo = std::make_shared<AlertView>("Saved", "line1\nline2", nullptr, "OK", Titles{});
        letGo->show();
        watched = letGo;
    }
    wait(kAlertFade);
    auto shown = watched.lock();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->isVisible());
    // Worked out while the alert is at hand, because the tap has to be sent when the test no
    // longer holds it.
    const ui::Point okButton = frameOnScreen(*shown, 0).center();
    // Without this reset the test itself would keep the alert alive and expired() could not become
    // true.
    shown.reset();

    tapOnScreen(okButton);
    wait(kAlertFade);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(keyWindow(), window_.get());
}

TEST_F(AlertViewTest, AWeakDelegateIsToldWhileItLivesAndNotAfterItIsLetGoInItsClick)
{
    for (const bool letGoInClick : {false, true}) {
        SCOPED_TRACE(letGoInClick ? "let go in its click" : "kept");
        auto log = std::make_shared<Calls>();
        // Not make_shared: the alert's weak reference would keep the memory of a destroyed
        // delegate allocated, out of the address sanitizer's sight.
        std::shared_ptr<OutlivedLogDelegate> owner(new OutlivedLogDelegate(log));
        // Captures the test's pointer by reference, so the click empties owner itself. A copy
        // would live inside the delegate's own onClick and keep the delegate alive for good.
        if (letGoInClick)
            owner->onClick = [&owner] { owner.reset(); };
        auto shown = alert("No", {"Yes"});
        // Replaces the plain delegate the alert was made with.
        shown->setDelegate(std::weak_ptr<ui::AlertViewDelegate>(owner));
        shown->show();
        wait(kAlertFade);

        tapButton(*shown, 1);
        wait(kAlertFade);
        // When let go, the delegate dies as soon as its click returns, so neither "will" nor "did"
        // may follow "gone". The alert still has to close by itself, as the checks below show.
        EXPECT_EQ(*log, letGoInClick ? (Calls{"clicked 1", "gone"}) : (Calls{"clicked 1", "will 1", "did 1"}));
        // In the second round owner is empty, so this expects a null delegate and not the old
        // address.
        EXPECT_EQ(shown->delegate(), owner.get());
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(keyWindow(), window_.get());
        // The delegate given at construction was replaced and must hear nothing.
        EXPECT_TRUE(delegate.calls.empty());
    }
}

TEST_F(AlertViewTest, DismissingInCodeIsNoClickAndReportsTheEndOnlyAfterTheFade)
{
    auto shown = shownAlert("OK", {"Other"});
    // The index names the button to report, but no "clicked 1" is written: that call is kept for
    // taps and keys.
    shown->dismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(delegate.calls, (Calls{"will 1"}));
    // A second dismissal while it fades changes nothing.
    shown->dismissWithClickedButtonIndex(0, true);
    // Stops at 0.19 of the 0.2 seconds; the next wait goes on to 0.21. Looking on both sides of
    // the end avoids depending on what happens at exactly 0.2.
    wait(kAlertFade - 0.01);
    EXPECT_EQ(delegate.calls, (Calls{"will 1"}));
    EXPECT_TRUE(shown->isVisible());
    wait(0.02);
    // "did 1" and not "did 0": the index of the first dismissal is the one that counts.
    EXPECT_EQ(delegate.calls, (Calls{"will 1", "did 1"}));
    EXPECT_EQ(keyWindow(), window_.get());
}

TEST_F(AlertViewTest, DismissingWithoutAnimationClosesAtOnce)
{
    auto shown = shownAlert("OK", {});
    shown->dismissWithClickedButtonIndex(0, false);
    // Both calls have been made by the time the dismissal returns, with no wait in between.
    EXPECT_EQ(delegate.calls, (Calls{"will 0", "did 0"}));
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(keyWindow(), window_.get());
}

TEST_F(AlertViewTest, ADelegateDismissingInItsClickIsObeyedOnceAndItsWindowClosesAfterTheTouch)
{
    auto shown = shownAlert("Cancel", {"Go"});
    // Dismisses from inside the click, before the alert gets to its own dismissal for the tap. The
    // alert has to notice this, or "will 1" and "did 1" would be written twice.
    delegate.onClick = [](AlertView& clicked, int index) { clicked.dismissWithClickedButtonIndex(index, false); };
    tapButton(*shown, 1);
    // Lets no time pass, so a fade could not have ended here; only work put off until after the
    // touch gets its turn.
    wait(0);
    EXPECT_EQ(delegate.calls, (Calls{"clicked 1", "will 1", "did 1"}));
    EXPECT_EQ(keyWindow(), window_.get());
    // A whole fade more, so that a second dismissal, if one had begun, would have added its late
    // "did 1" to the three calls.
    wait(kAlertFade);
    EXPECT_EQ(delegate.calls.size(), 3u);
}

TEST_F(AlertViewTest, EscapeTapsCancelAndReturnTapsTheLastOtherButton)
{
    // A tapped of nullopt means that the key must do nothing and leave the alert up.
    struct Case {
        std::optional<std::string> cancel;
        Titles others;
        Key key;
        std::optional<int> tapped;
    };
    // With "Cancel", "A" and "B" at 0, 1 and 2, Return picks 2; without a cancel button "B" is at
    // 1. With "OK" alone there is no other button and Return falls back to index 0. Escape has no
    // such fallback: without a cancel button it does nothing.
    const Case cases[] = {
        {"Cancel", {"A", "B"}, Key::Escape, 0},
        {std::nullopt, {"A", "B"}, Key::Escape, std::nullopt},
        {"Cancel", {"A", "B"}, Key::Return, 2},
        {std::nullopt, {"A", "B"}, Key::Return, 1},
        {"OK", {}, Key::Return, 0},
        {std::nullopt, {}, Key::Return, std::nullopt},
    };
    for (const auto& c : cases) {
        // All rows share one delegate, and a row whose key did nothing leaves the calls of its
        // closing dismissal behind.
        delegate.calls.clear();
        auto shown = shownAlert(c.cancel, c.others);
        SCOPED_TRACE(testing::Message() << shown->numberOfButtons() << " buttons, key " << int(c.key));
        press(c.key);
        wait(kAlertFade);
        if (c.tapped) {
            const auto index = std::to_string(*c.tapped);
            EXPECT_EQ(delegate.calls, (Calls{"clicked " + index, "will " + index, "did " + index}));
        } else {
            EXPECT_TRUE(delegate.calls.empty());
            EXPECT_TRUE(shown->isVisible());
            // Closes the alert that the key left open; otherwise the next row's alert would wait
            // behind it and never get the key.
            shown->dismissWithClickedButtonIndex(0, false);
        }
    }
}

TEST_F(AlertViewTest, TouchesOnTheDimmedScreenReachNothing)
{
    auto log = std::make_shared<std::vector<std::string>>();
    // Put into the main window, under the alert's, to log a touch that gets through.
    add(std::make_shared<touchtest::RecordingView>(window_->bounds(), 7, log));
    auto shown = shownAlert("OK", {});
    // Near the corner of the screen, far from the panel centred on (160, 240).
    tapOnScreen({5, 5});
    // Long enough for a dismissal set off by the tap to finish, so that isVisible() would give it
    // away.
    wait(kAlertFade);
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(AlertViewTest, ItGrowsIntoPlaceAsItFadesIn)
{
    // Not shownAlert(), because the starting values must be read before any time has passed.
    auto made = alert("OK", {});
    made->show();
    EXPECT_FLOAT_EQ(made->presentation().alpha, 0);
    // The scale starts at 1.1, a tenth above its final size, and ends at the identity.
    EXPECT_FLOAT_EQ(made->presentation().transform.a, 1.1f);
    wait(kAlertFade / 2);
    // Only bounds are checked halfway, so the timing curve may change without breaking the test.
    EXPECT_GT(made->presentation().alpha, 0);
    EXPECT_LT(made->presentation().transform.a, 1.1f);
    wait(kAlertFade / 2);
    EXPECT_FLOAT_EQ(made->presentation().alpha, 1);
    EXPECT_TRUE(made->presentation().transform.isIdentity());
}

TEST_F(AlertViewTest, TwoButtonsStandSideBySideWithCancelLeftAndMoreAreStackedWithCancelAtTheBottom)
{
    auto pair = shownAlert("Cancel", {"Go"});
    const ui::Rect cancel = frameOnScreen(*pair, 0);
    const ui::Rect go = frameOnScreen(*pair, 1);
    EXPECT_EQ(cancel.minY(), go.minY());
    EXPECT_LT(cancel.maxX(), go.minX());
    EXPECT_EQ(cancel.height(), 44);
    EXPECT_EQ(pair->frame().width(), AlertView::width);
    EXPECT_EQ(pair->frame().midX(), 160);
    // Half a point of slack leaves room for rounding: a height of 141 would put the top at 169.5,
    // and moving it to a whole point shifts the middle by 0.5.
    EXPECT_NEAR(pair->frame().midY(), 240, 0.5f);
    // Frees the screen at once; the next alert would otherwise be queued and never laid out on
    // screen.
    pair->dismissWithClickedButtonIndex(0, false);

    auto stack = shownAlert("Cancel", {"One", "Two"});
    const ui::Rect one = frameOnScreen(*stack, 1);
    const ui::Rect two = frameOnScreen(*stack, 2);
    const ui::Rect bottom = frameOnScreen(*stack, 0);
    // From the top: One, Two, Cancel. Cancel keeps index 0 although it stands last, so a button's
    // place can't be read from its index.
    EXPECT_LT(one.maxY(), two.minY());
    EXPECT_LT(two.maxY(), bottom.minY());
    EXPECT_EQ(one.width(), bottom.width());
    EXPECT_LT(bottom.maxY(), stack->frame().maxY());
}

TEST_F(AlertViewTest, AMessageTooLongForTheScreenGivesUpLinesAndTheAlertStaysOnScreen)
{
    // Sixty lines would fill a 480-point screen even at 8 points each, before the title and the
    // button are counted.
    std::string message;
    for (int line = 0; line < 60; ++line)
        message += "Line " + std::to_string(line) + "\n";
    auto tall = std::make_shared<AlertView>("Title", message, nullptr, "OK", Titles{});
    tall->show();
    wait(kAlertFade);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    EXPECT_GE(tall->frame().minY(), screen.minY());
    EXPECT_LE(tall->frame().maxY(), screen.maxY());
    // The button has to stay inside the panel: the message gives way, and not the only means of
    // closing the alert.
    EXPECT_LE(frameOnScreen(*tall, 0).maxY(), tall->frame().maxY());
}

TEST_F(AlertViewTest, AMessageTooLongForTheScreenStillWrapsAndEndsInAnEllipsis)
{
    // Has no line breaks, so each line the label shows comes from wrapping.
    std::string message;
    for (int sentence = 0; sentence < 80; ++sentence)
        message += "This is sentence number " + std::to_string(sentence) + " of a very long message. ";
    auto tall = std::make_shared<AlertView>("Title", message, nullptr, "OK", Titles{});
    tall->show();
    wait(kAlertFade);

    // The message label is found by its text, which works because the label keeps the whole
    // message and shortens only what it shows. Subviews of other kinds fail the cast and are
    // passed over.
    const ui::Label* label = nullptr;
    for (const auto& subview : tall->subviews()) {
        if (auto candidate = dynamic_cast<const ui::Label*>(subview.get()); candidate && candidate->text() == message)
            label = candidate;
    }
    ASSERT_NE(label, nullptr);
    // The lines the label shows in its box, laid out as it lays them out.
    const float lineHeight = label->font().lineHeight();
    // The 0.01 makes up for float rounding before the cut to a whole number: with 18-point lines a
    // height of 107.999 would give 5 lines, while 108.009 gives the right 6.
    const int shownLines = int((label->bounds().height() + 0.01f) / lineHeight);
    const ui::TextLayout shown(message, label->font(), {label->bounds().width(), shownLines, label->lineBreakMode()});
    // Laid out alone in the same font to learn the ellipsis glyph, since a finished layout is
    // compared by glyphs and not by characters.
    const ui::TextLayout ellipsis("\u2026", label->font(), {});
    ASSERT_FALSE(ellipsis.lines().empty());

    // More than three lines rules out a message cut short without wrapping. It also guards the
    // calls to back() and front() below, which need lines to exist.
    ASSERT_GT(shown.lines().size(), 3u);
    EXPECT_EQ(int(shown.lines().size()), shownLines);
    EXPECT_EQ(shown.lines().back().glyphs.back(), ellipsis.lines().front().glyphs.front());
    // The first line must not end in an ellipsis: only the last one shown is cut.
    EXPECT_NE(shown.lines().front().glyphs.back(), ellipsis.lines().front().glyphs.front());
}

TEST_F(AlertViewTest, ButtonPicturesAreKeptWhileTheirSizeStaysAndRemadeWhenItChanges)
{
    auto shown = shownAlert("Cancel", {"Go"});
    // Used to the end of the test, so the alert must keep the same Button object through a new
    // message and an added button.
    const ui::Button& cancel = *shown->buttonAtIndex(0);
    const auto sideBySide = cancel.backgroundImageForState(ui::ControlStateNormal);
    ASSERT_TRUE(sideBySide);
    EXPECT_EQ(sideBySide->width(), cancel.bounds().width());

    shown->setMessage("Another message");
    const auto afterNewText = cancel.backgroundImageForState(ui::ControlStateNormal);
    ASSERT_TRUE(afterNewText);
    // Shared pixels prove that the picture was kept; one drawn again would look equal but fail
    // here.
    EXPECT_TRUE(afterNewText->sharesPixelsWith(*sideBySide));

    // A third button stacks them, full width.
    shown->addButtonWithTitle("Later");
    const auto stacked = cancel.backgroundImageForState(ui::ControlStateNormal);
    ASSERT_TRUE(stacked);
    // sideBySide still holds the earlier picture, so its width is the button's width from before
    // the stacking.
    EXPECT_GT(cancel.bounds().width(), sideBySide->width());
    EXPECT_EQ(stacked->width(), cancel.bounds().width());
    EXPECT_EQ(stacked->height(), cancel.bounds().height());
}

} // namespace
