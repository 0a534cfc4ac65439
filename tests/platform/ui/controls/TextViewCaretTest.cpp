/*
 * Tests a text view's caret: when it blinks, where it is drawn, what it causes to be redrawn and
 * how taps, keys and scrolling move it. The blink tests advance time with wait and look at both
 * the caret's state and the main run loop's timers. The drawing tests find the caret by its exact
 * colour or compare a partial redraw with a full one. Caret rectangles are in the coordinates of
 * the view's content, so they are converted to the window before they are used for taps or
 * compared with drawn areas.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "tests/platform/ui/controls/TextViewTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using ui::Key;
using ui::Point;
using ui::TextRange;
using Log = std::vector<std::string>;

namespace {

// Asks the shared main run loop, so a timer from any source counts. The tests rely on the caret's
// blinking being the only one.
bool hasTimers()
{
    return base::RunLoop::main().nextTimerDate().has_value();
}

// Pixels of the caret's colour (at scale 2 the caret is drawn without blending into its neighbours).
int accentPixels(const QImage& image)
{
    // Takes just the green from the palette and fixes red at 0 and blue at 255, so it matches only
    // while the accent has those values. The mask below leaves alpha out of the comparison.
    const QRgb accent = qRgb(0, int(std::lround(ui::palette::accent.g * 255)), 255);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (accent & 0xffffff);
    }
    return count;
}

class TextViewCaretTest : public texttest::TextViewTest {
protected:
    // Twelve short lines and the empty one after the last line break: far taller than the view.
    static std::string manyLines()
    {
        std::string text;
        for (int i = 0; i < 12; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }

    // The caret inside the part of the view that shows, with the margins around it.
    void expectCaretShown()
    {
        // The caret is measured in the content, so the visible part runs from the scroll offset to
        // that plus the view's height. The 0.01 allows for float rounding.
        const ui::Rect caret = view->caretRect(view->selectedRange().location);
        const float top = view->contentOffset().y;
        EXPECT_GE(caret.minY() - ui::TextView::kTextInset, top - 0.01f);
        EXPECT_LE(caret.maxY() + ui::TextView::kTextInset, top + view->bounds().height() + 0.01f);
    }
};

TEST_F(TextViewCaretTest, BlinksHalfASecondEachWayOnlyWhileEditingInAWindow)
{
    view->becomeFirstResponder();
    EXPECT_TRUE(view->isCaretShown());
    EXPECT_FALSE(hasTimers()) << "no window, no blinking";
    addToWindow();
    ASSERT_TRUE(hasTimers());

    std::vector<bool> shown;
    // The waits sample at 0.25, 0.75, 1.25 and 1.75 seconds, the middle of each half-second phase,
    // so a small timing difference cannot change the result.
    for (double step : {0.25, 0.5, 0.5, 0.5}) {
        wait(step);
        shown.push_back(view->isCaretShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));

    // Typing and moving the caret show it solid for a whole half second again.
    type("a");
    wait(0.45);
    EXPECT_TRUE(view->isCaretShown());
    wait(0.1);
    EXPECT_FALSE(view->isCaretShown());
    press(Key::Left);
    EXPECT_TRUE(view->isCaretShown());

    view->resignFirstResponder();
    EXPECT_FALSE(view->isCaretShown());
    EXPECT_FALSE(hasTimers());
    view->becomeFirstResponder();
    EXPECT_TRUE(hasTimers());
    // Leaving the window ends editing as well as the timer, without a call to
    // resignFirstResponder.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isEditing());
    EXPECT_FALSE(hasTimers());
}

TEST_F(TextViewCaretTest, TheCaretIsASharpAccentBarALineHighInsideTheMargin)
{
    addToWindow();
    view->becomeFirstResponder();
    const float lineHeight = view->font().lineHeight();
    ASSERT_GT(lineHeight, 0);

    const QImage editing = probe::drawnOverWhite(*view, 2);
    const QRect caret = probe::inkBounds(editing);
    // In points the caret starts at 7, 8 and is 2 wide. It straddles x = 8, the left limit for the
    // text's own ink below.
    EXPECT_EQ(caret, QRect(2 * 7, 2 * 8, 4, int(std::lround(2 * lineHeight))));
    EXPECT_EQ(accentPixels(editing), caret.width() * caret.height()) << "every pixel of it the accent, unblended";

    wait(0.75);
    EXPECT_TRUE(probe::inkBounds(probe::drawnOverWhite(*view, 2)).isEmpty()) << "the off half of a blink";

    // Set while the blink is in its off half, so the caret counted below also shows that new text
    // turns it on again.
    view->setText("Hi");
    const QImage written = probe::drawnOverWhite(*view, 2);
    const QRect ink = probe::inkBounds(written);
    EXPECT_GE(ink.left(), 2 * 8);
    EXPECT_GE(ink.top(), 2 * 8);
    EXPECT_LE(ink.bottom(), int(2 * (8 + lineHeight)));
    EXPECT_EQ(accentPixels(written), 4 * int(std::lround(2 * lineHeight))) << "the caret after the text";
    view->resignFirstResponder();
    EXPECT_EQ(accentPixels(probe::drawnOverWhite(*view, 2)), 0);
}

// The host draws only what was marked: a blink, a caret move or a new selection marks just what
// showed it and what shows it now, and the pixels still come out as a full redraw would.
TEST_F(TextViewCaretTest, BlinksAndCaretMovesRedrawOnlyWhereTheCaretAndSelectionWere)
{
    ui::ScreenRenderer renderer(ui::Screen::doubleDensityPhone());
    addToWindow();
    view->setText("aaaa bbbb\ncccc");
    view->becomeFirstResponder();
    view->setSelectedRange({2, 0});
    // The first frame draws everything and clears what was marked, so each later frame holds one
    // step's changes.
    renderer.renderFrame(clock_->now());
    auto inWindowRect = [&](ui::Rect content) { return view->convertRectTo(content, nullptr); };
    auto caretAt = [&](std::size_t offset) { return inWindowRect(view->caretRect(offset)); };
    // Drawn within the rectangle (and a pixel's slack), the result as a full redraw would be.
    auto expectDrawnWithin = [&](ui::Rect area, const char* step) {
        const ui::DirtyRegion drawn = renderer.renderFrame(clock_->now());
        ASSERT_FALSE(drawn.isEmpty()) << step;
        const ui::Rect box = drawn.boundingBox();
        const ui::Rect allowed = area.insetBy(-1.5f, -1.5f);
        EXPECT_TRUE(allowed.contains(box.origin) && box.maxX() <= allowed.maxX() && box.maxY() <= allowed.maxY())
            << step << ": drew " << box.minX() << "," << box.minY() << " " << box.width() << "x" << box.height();
        const QImage partial = renderer.snapshot().pixels().image;
        EXPECT_EQ(partial, renderer.renderAll(clock_->now()).pixels().image) << step;
    };

    wait(0.5);
    ASSERT_FALSE(view->isCaretShown());
    expectDrawnWithin(caretAt(2), "blink off");
    press(Key::Right);
    expectDrawnWithin(caretAt(2).united(caretAt(3)), "caret moved on");
    press(Key::Down);
    const std::size_t below = view->selectedRange().location;
    // The second line starts at offset 10, after nine characters and a line break, so the caret
    // must have landed inside that line.
    ASSERT_GT(below, 10u);
    expectDrawnWithin(caretAt(3).united(caretAt(below)), "caret moved down");
    // A range is a location and a length: this one covers 5 to 9, the second word. The old caret's
    // place is allowed too, because the caret there has to be erased.
    view->setSelectedRange({5, 4});
    expectDrawnWithin(caretAt(below).united(caretAt(5)).united(caretAt(9)), "a word selected");
    // The end stays at 9 and the start moves from 5 to 6, so the area of the old selection covers
    // the change.
    view->setSelectedRange({6, 3});
    expectDrawnWithin(caretAt(5).united(caretAt(9)), "the selection narrowed");
    view->resignFirstResponder();
    expectDrawnWithin(caretAt(6).united(caretAt(9)), "editing ended");
}

TEST_F(TextViewCaretTest, ATapBeginsEditingWithTheCaretAtTheNearestCharacter)
{
    addToWindow();
    view->setText("aaaa bbbb\ncc");
    const ui::Rect third = view->caretRect(3);
    // One point right of the caret before the fourth letter is still nearest to offset 3. The log
    // then shows the order: permission, beginning, and a single selection change.
    tap(inWindow({third.midX() + 1, third.midY()}));
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 0}));
    EXPECT_EQ(delegate.taken(), (Log{"shouldBegin", "didBegin", "selection 3"}));

    const float firstLine = view->caretRect(0).midY();
    const float secondLine = view->caretRect(10).midY();
    // The first line holds offsets 0 to 9 and the second 10 to 12. A tap outside the text goes to
    // the nearest end: 9 and not 10 beyond the first line, and 12, the text's length, below the
    // last.
    const struct {
        Point at; // in the view's content
        std::size_t caret;
    } taps[] = {
        {{190, firstLine}, 9},                                 // past the end of a line
        {{2, secondLine}, 10},                                 // in the left margin
        {{40, 95}, 12},                                        // below the last line
        {{view->caretRect(2).midX() - 1, firstLine - 7}, 2},  // nearer the caret before the third letter
    };
    for (const auto& entry : taps) {
        tap(inWindow(entry.at));
        EXPECT_EQ(view->selectedRange(), (TextRange{entry.caret, 0})) << entry.at.x << ", " << entry.at.y;
    }
}

TEST_F(TextViewCaretTest, ARefusedBeginningLeavesTheCaretWhereItWas)
{
    addToWindow();
    view->setText("aaaa");
    // Setting the text left the caret at its end, offset 4. The refused tap near offset 1 must not
    // move it.
    delegate.allowBegin = false;
    tap(inWindow(view->caretRect(1).center()));
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(view->selectedRange(), (TextRange{4, 0}));
}

TEST_F(TextViewCaretTest, ADragScrollsTheTextAndIsNoTap)
{
    addToWindow();
    view->setText(manyLines());
    drag(1, {160, 190}, {160, 120}, 10);
    EXPECT_FALSE(view->isEditing());
    EXPECT_GT(view->contentOffset().y, 0);
}

TEST_F(TextViewCaretTest, ScrollsSoTheCaretStaysVisible)
{
    addToWindow();
    view->setText(manyLines());
    const float contentHeight = view->contentSize().height;
    EXPECT_FLOAT_EQ(contentHeight, view->caretRect(view->text().size()).maxY() + ui::TextView::kTextInset);
    EXPECT_EQ(view->contentSize().width, 200.0f);
    EXPECT_EQ(view->contentOffset().y, 0) << "setText scrolls only while editing";

    view->becomeFirstResponder();
    // The view is 100 points high, so this is as far as the content scrolls, with the caret on the
    // empty last line in view.
    EXPECT_FLOAT_EQ(view->contentOffset().y, contentHeight - 100);
    view->setSelectedRange({0, 0});
    EXPECT_EQ(view->contentOffset().y, 0);
    for (int i = 0; i < 6; ++i)
        press(Key::Down);
    expectCaretShown();
    EXPECT_GT(view->contentOffset().y, 0);
    // The typed text wraps, which moves the caret down a line without any caret key, and the view
    // has to follow.
    type("a long line that wraps onto the next one and further");
    expectCaretShown();

    // An empty text keeps the height of one line plus both margins, and the earlier scroll offset
    // has to return to 0.
    view->setText("");
    EXPECT_EQ(view->contentOffset().y, 0);
    EXPECT_FLOAT_EQ(view->contentSize().height, view->font().lineHeight() + 2 * ui::TextView::kTextInset);
}

} // namespace
