/*
 * Gives the panel tests a known start and the means to act as a user. The fixture resets the
 * screen and the shared panel queue around each test, and its helpers send taps and keys to
 * whichever window is key, so they reach a panel only while its window is key. RecordingDelegate
 * turns the calls a panel makes into a list of strings that a test compares as a whole.
 */
#pragma once

#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Key.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalPanelQueue.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace paneltest {

// A phone screen with its main window key, on a virtual clock, and no panel left from before.
class PanelTestFixture : public touchtest::TouchTestFixture {
protected:
    // Seconds. Must agree closely with the alert's own fade, because tests look 0.01 before and
    // after its end.
    static constexpr double kAlertFade = 0.2;
    static constexpr double kSheetSlide = 0.3;

    void SetUp() override
    {
        // Set first, so that the base set-up already finds this screen.
        ui::Screen::setMainScreen(ui::Screen::phone());
        TouchTestFixture::SetUp();
        ui::ModalPanelQueue::shared().reset();
    }

    void TearDown() override
    {
        // The queue is shared by the whole process: a panel left in it would make the next test's
        // panels wait.
        ui::ModalPanelQueue::shared().reset();
        ui::AnimatingViews::clear();
        TouchTestFixture::TearDown();
        // Undoes a screen chosen by a single test, such as the double-density one.
        ui::Screen::setMainScreen(ui::Screen::phone());
    }

    static ui::Window* keyWindow() { return ui::Application::shared().keyWindow(); }

    // A finger on the key window, as the host sends it.
    void tapOnScreen(ui::Point at)
    {
        // Fetched once, so that both halves of the tap go to the same window even if another
        // becomes key in between. The shared touch id 1 makes them one finger.
        ui::Window* window = keyWindow();
        window->sendTouches({{1, ui::TouchPhase::Began, at}}, clock_->now());
        wait(0.05);
        window->sendTouches({{1, ui::TouchPhase::Ended, at}}, clock_->now());
    }

    void tapButton(const ui::ModalPanel& panel, int index)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on without the tap.
        const ui::Button* button = panel.buttonAtIndex(index);
        ASSERT_NE(button, nullptr);
        // Converting to nullptr gives window coordinates, which is what sendTouches is given.
        tapOnScreen(button->convertPointTo(button->bounds().center(), nullptr));
    }

    static void press(ui::Key key) { keyWindow()->sendKey(key); }

    // A button's frame in the panel's window.
    static ui::Rect frameOnScreen(const ui::ModalPanel& panel, int index)
    {
        // The index must name a button that the panel has.
        const ui::Button* button = panel.buttonAtIndex(index);
        return button->convertRectTo(button->bounds(), nullptr);
    }

    probe::BuildBundle bundle_;
};

// Writes each call as "clicked 1", "will 1", "did 1"; onClick and onDidDismiss run after the
// call is written.
template <typename Panel, typename Base>
class RecordingDelegate : public Base {
public:
    void clickedButtonAtIndex(Panel& panel, int index) override
    {
        // Written before onClick runs, so that calls set off by a dismissal inside it follow
        // "clicked" in the list.
        calls.push_back("clicked " + std::to_string(index));
        if (onClick)
            onClick(panel, index);
    }
    void willDismissWithButtonIndex(Panel&, int index) override { calls.push_back("will " + std::to_string(index)); }
    void didDismissWithButtonIndex(Panel& panel, int index) override
    {
        calls.push_back("did " + std::to_string(index));
        if (onDidDismiss)
            onDidDismiss(panel, index);
    }

    // Grows for as long as the delegate lives; a test that uses it for several panels clears it or
    // expects the calls of them all.
    std::vector<std::string> calls;
    std::function<void(Panel&, int)> onClick;
    std::function<void(Panel&, int)> onDidDismiss;
};

using AlertDelegate = RecordingDelegate<ui::AlertView, ui::AlertViewDelegate>;
using SheetDelegate = RecordingDelegate<ui::ActionSheet, ui::ActionSheetDelegate>;
using Calls = std::vector<std::string>;

} // namespace paneltest
