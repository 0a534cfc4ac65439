/*
 * Gives text view tests a view wired to a delegate that logs its callbacks, on top of the touch
 * fixture's window. SetUp leaves the view outside the window; a test adds it when input must
 * arrive through the window, and typed text or keys then reach it while it has the focus.
 * Callbacks are logged in the order they come until taken() empties the log.
 */
#pragma once

#include "platform/ui/controls/TextView.h"
#include "platform/ui/controls/TextViewDelegate.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace texttest {

// Writes down every callback, as "change 3+1 'x'" for a change of 1 byte at 3 into "x"; answers
// as its fields say.
class RecordingTextViewDelegate : public ui::TextViewDelegate {
public:
    bool textViewShouldBeginEditing(ui::TextView&) override
    {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    void textViewDidBeginEditing(ui::TextView&) override { log.push_back("didBegin"); }
    bool textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& text) override
    {
        // Logged before onChange runs, so callbacks that onChange sets off, such as shouldEnd,
        // appear after the question that caused them.
        log.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" + text
                      + "'");
        // Without an onChange, every change is allowed.
        return onChange ? onChange(view, text) : true;
    }
    void textViewDidChange(ui::TextView& view) override { log.push_back("didChange " + view.text()); }
    bool textViewShouldEndEditing(ui::TextView&) override
    {
        log.push_back("shouldEnd");
        return allowEnd;
    }
    void textViewDidEndEditing(ui::TextView&) override { log.push_back("didEnd"); }
    void textViewDidChangeSelection(ui::TextView& view) override
    {
        log.push_back("selection " + std::to_string(view.selectedRange().location));
    }

    // Swapping with an empty vector returns the entries and clears the log in one step, so the
    // next call sees just what came later.
    std::vector<std::string> taken()
    {
        std::vector<std::string> result;
        result.swap(log);
        return result;
    }

    std::vector<std::string> log;
    bool allowBegin = true;
    bool allowEnd = true;
    std::function<bool(ui::TextView&, const std::string&)> onChange;
};

// A text view of the note editor's size in the 320 x 480 window, its delegate recording, with the
// build's fonts.
class TextViewTest : public touchtest::TouchTestFixture {
protected:
    static constexpr ui::Rect kFrame{{60, 100}, {200, 100}};

    void SetUp() override
    {
        TouchTestFixture::SetUp();
        owned = std::make_shared<ui::TextView>(kFrame);
        view = owned.get();
        view->setFont(ui::Font::systemFontOfSize(14));
        view->setDelegate(&delegate);
    }

    void TearDown() override
    {
        owned.reset();
        TouchTestFixture::TearDown();
    }

    // The window then shares ownership, so a test may reset owned and leave the window as the sole
    // owner.
    ui::TextView* addToWindow() { return add(owned); }

    // The window point showing a content point of the view.
    ui::Point inWindow(ui::Point content) const { return view->convertPointTo(content, nullptr); }

    void type(const std::string& text) { window_->sendText(text); }
    void press(ui::Key key) { window_->sendKey(key); }

    probe::BuildBundle bundle;
    // The view is given this object's address; declared ahead of owned, it is destroyed after it.
    RecordingTextViewDelegate delegate;
    std::shared_ptr<ui::TextView> owned;
    // Does not own the view, and dangles once owned and the window have both let go.
    ui::TextView* view = nullptr;
};

} // namespace texttest
