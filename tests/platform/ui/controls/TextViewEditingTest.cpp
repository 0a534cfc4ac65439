/*
 * Runs a ui::TextView through typing, deleting, caret keys, selection and focus changes, and
 * compares its text, its selection and the calls its delegate received. Input reaches the view in
 * two ways: type() and press() go through the window to whichever responder has the focus, while
 * insertText(), deleteBackward() and keyPressed() call the view directly. Offsets and lengths in a
 * TextRange count UTF-8 bytes, not characters. delegate.taken() hands over the recorded calls and
 * empties the record, so an expectation covers just what happened since the previous taken(). An
 * edit is a sequence of question, change and notification, and several tests interrupt it from
 * inside the question.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Responder.h"
#include "tests/platform/ui/controls/TextViewTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ui::Key;
using ui::Responder;
using ui::TextRange;
using ui::TextView;
using Log = std::vector<std::string>;

namespace {

class TextViewEditingTest : public texttest::TextViewTest {};

TEST_F(TextViewEditingTest, StartsEditableWhiteAndInTheSystemFont)
{
    TextView plain;
    EXPECT_EQ(plain.font(), ui::Font::systemFontOfSize(17));
    EXPECT_EQ(plain.textColor(), ui::Color::black());
    EXPECT_EQ(plain.textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(plain.backgroundColor(), ui::Color::white());
    EXPECT_EQ(plain.returnKeyType(), ui::ReturnKeyType::Default);
    EXPECT_TRUE(plain.isEditable());
    EXPECT_TRUE(plain.canBecomeFirstResponder());
    plain.setEditable(false);
    EXPECT_FALSE(plain.canBecomeFirstResponder());
    EXPECT_FALSE(plain.becomeFirstResponder());
    // Read-only stops the user's editing, not the program: setText still changes what is
    // displayed.
    plain.setText("Shopping");
    EXPECT_EQ(plain.displayedText(), "Shopping");
}

TEST_F(TextViewEditingTest, TextAndKeysFromTheWindowReachTheFocusedTextView)
{
    addToWindow();
    // No responder has the focus yet, so this text has nowhere to go and must not turn up later.
    type("lost");
    EXPECT_EQ(view->text(), "");

    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->isEditing());
    // The é makes this three bytes. After Return, "xy" and Backspace the text is "hé\nx" with the
    // caret at 5; two Lefts cross the x and the line break to 3, and "!" goes in there, leaving
    // the caret at 4.
    type("h\xC3\xA9");
    press(Key::Return);
    type("xy");
    press(Key::Backspace);
    press(Key::Left);
    press(Key::Left);
    type("!");

    EXPECT_EQ(view->text(), "h\xC3\xA9!\nx");
    EXPECT_EQ(view->selectedRange(), (TextRange{4, 0}));
    EXPECT_EQ(Responder::firstResponder(), view);
}

TEST_F(TextViewEditingTest, AsksTheDelegateBeforeEveryChangeWithItsRangeAndReplacement)
{
    view->setText("a\xC3\xA9"); // "aé": the é is two bytes
    EXPECT_EQ(delegate.taken(), Log{});
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_EQ(delegate.taken(), (Log{"shouldBegin", "didBegin"}));

    view->insertText("b");
    // The literal is split before "b" because a hex escape takes in as many hex digits as follow
    // it, and b is one. The insertion point 3 is one byte for a plus two for é.
    EXPECT_EQ(delegate.taken(), (Log{"change 3+0 'b'", "didChange a\xC3\xA9" "b", "selection 4"}));
    view->deleteBackward();
    view->deleteBackward();
    // The second deletion asks about 1+2, the whole é, so a delegate is never offered half a
    // character here.
    EXPECT_EQ(delegate.taken(), (Log{"change 3+1 ''", "didChange a\xC3\xA9", "selection 3", "change 1+2 ''",
                                     "didChange a", "selection 1"}));

    view->setText("hello world");
    view->setSelectedRange({6, 5});
    // Neither setText nor setSelectedRange reports to the delegate, even during editing.
    EXPECT_EQ(delegate.taken(), Log{});
    view->insertText("there");
    EXPECT_EQ(delegate.taken(), (Log{"change 6+5 'there'", "didChange hello there", "selection 11"}));

    view->setSelectedRange({0, 6});
    // With a selection, Delete removes the selected "hello " rather than the character after it.
    // The caret lands at 0, which is where Return then asks to insert.
    view->keyPressed(Key::Delete);
    view->keyPressed(Key::Return);
    EXPECT_EQ(delegate.taken(), (Log{"change 0+6 ''", "didChange there", "selection 0", "change 0+0 '\n'",
                                     "didChange \nthere", "selection 1"}));

    // Nothing to delete is nothing to ask about.
    view->setSelectedRange({0, 0});
    view->deleteBackward();
    // "\nthere" is six bytes long, so 6 is the end and nothing follows the caret.
    view->setSelectedRange({6, 0});
    view->keyPressed(Key::Delete);
    EXPECT_EQ(delegate.taken(), Log{});
}

TEST_F(TextViewEditingTest, ARefusedChangeLeavesTextAndCaretAsTheyWere)
{
    view->setText("keep");
    view->becomeFirstResponder();
    view->setSelectedRange({2, 0});
    delegate.onChange = [](TextView&, const std::string&) { return false; };
    // Discards the calls made when editing began, so the last check sees the three refused changes
    // alone.
    delegate.taken();

    view->insertText("x");
    view->deleteBackward();
    view->keyPressed(Key::Return);

    EXPECT_EQ(view->text(), "keep");
    EXPECT_EQ(view->selectedRange(), (TextRange{2, 0}));
    // A refusal stops after the question: neither didChange nor selection follows. Backspace at 2
    // asks about the byte before the caret, hence 1+1.
    EXPECT_EQ(delegate.taken(), (Log{"change 2+0 'x'", "change 1+1 ''", "change 2+0 '\n'"}));
}

// The note editor: Return (a lone line break) is refused and gives up the focus from inside the
// question; a line break within typed text is text like any other.
TEST_F(TextViewEditingTest, ALoneLineBreakRefusedWithAResignEndsEditingOnce)
{
    addToWindow();
    view->setReturnKeyType(ui::ReturnKeyType::Done);
    view->setText("milk");
    delegate.onChange = [](TextView& edited, const std::string& text) {
        if (text != "\n")
            return true;
        edited.resignFirstResponder();
        return false;
    };
    ASSERT_TRUE(view->becomeFirstResponder());
    // The window passes this on as one piece of text, which differs from a lone "\n", so the
    // delegate accepts it.
    type("\ntea");
    EXPECT_EQ(view->text(), "milk\ntea");
    delegate.taken();

    press(Key::Return);

    EXPECT_EQ(view->text(), "milk\ntea");
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    // The caret stood at 8: four bytes of "milk", the line break and three of "tea". The
    // resignation asks its own question while the change question is still unanswered, and didEnd
    // comes once although the refusal returns afterwards.
    EXPECT_EQ(delegate.taken(), (Log{"change 8+0 '\n'", "shouldEnd", "didEnd"}));
    // Ending the edit must leave no timer scheduled on the main run loop.
    EXPECT_FALSE(base::RunLoop::main().nextTimerDate().has_value());
    type("more");
    EXPECT_EQ(view->text(), "milk\ntea");
}

TEST_F(TextViewEditingTest, SetTextAsksNothingAndPutsTheCaretAtTheEnd)
{
    view->becomeFirstResponder();
    delegate.taken();
    // Moves the caret away from the end, so that the check below shows setText placing it.
    view->setSelectedRange({0, 0});

    view->setText("new note");

    EXPECT_EQ(view->selectedRange(), (TextRange{8, 0}));
    EXPECT_EQ(delegate.taken(), Log{});
    // A byte that begins no UTF-8 character is kept as U+FFFD, so offsets stay between characters.
    view->setText("a\xFF");
    EXPECT_EQ(view->text(), "a\xEF\xBF\xBD");
    // One byte for a plus the three bytes of U+FFFD.
    EXPECT_EQ(view->selectedRange(), (TextRange{4, 0}));
}

TEST_F(TextViewEditingTest, TheDelegateDecidesWhetherEditingBeginsAndEnds)
{
    addToWindow();
    delegate.allowBegin = false;
    EXPECT_FALSE(view->becomeFirstResponder());
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(delegate.taken(), Log{"shouldBegin"});

    delegate.allowBegin = true;
    ASSERT_TRUE(view->becomeFirstResponder());
    delegate.allowEnd = false;
    EXPECT_FALSE(view->resignFirstResponder());
    EXPECT_TRUE(view->isEditing());
    delegate.taken();

    // Closing the window is not a question.
    window_->close();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(delegate.taken(), Log{"didEnd"});
}

TEST_F(TextViewEditingTest, MakingItReadOnlyEndsEditingWithoutAsking)
{
    view->becomeFirstResponder();
    // A delegate that would refuse shows that setEditable(false) goes ahead regardless of the
    // answer.
    delegate.allowEnd = false;
    delegate.taken();

    view->setEditable(false);

    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(delegate.taken(), Log{"didEnd"});
}

TEST_F(TextViewEditingTest, ADelegateThatReplacesTheTextOvertakesTheEdit)
{
    view->setText("draft");
    view->becomeFirstResponder();
    delegate.onChange = [](TextView& edited, const std::string&) {
        edited.setText("final");
        return true;
    };
    delegate.taken();

    view->insertText("!");

    EXPECT_EQ(view->text(), "final");
    // The answer was yes, but "!" was meant for "draft" at offset 5, a text that no longer exists.
    // The edit is dropped, so no didChange follows.
    EXPECT_EQ(delegate.taken(), Log{"change 5+0 '!'"});
}

TEST_F(TextViewEditingTest, ADelegateMayDropTheViewFromInsideItsAnswer)
{
    std::weak_ptr<TextView> watched = owned;
    addToWindow();
    owned.reset(); // the window holds the only reference now
    view->becomeFirstResponder();
    delegate.onChange = [](TextView& edited, const std::string&) {
        // Gives up the last reference while the view is still handling the key. From here on the
        // test must not use the raw pointer view, so it looks at watched and the delegate's record
        // instead.
        edited.removeFromSuperview();
        return true;
    };
    delegate.taken();

    press(Key::Return);

    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(delegate.taken(), (Log{"change 0+0 '\n'", "didEnd"})) << "no edit after editing ended";
    EXPECT_EQ(Responder::firstResponder(), nullptr);
}

TEST_F(TextViewEditingTest, AnEditIsNotMadeWhenEditingEndedInsideTheQuestion)
{
    addToWindow();
    view->setText("milk");
    ASSERT_TRUE(view->becomeFirstResponder());
    delegate.onChange = [](TextView& edited, const std::string&) {
        edited.resignFirstResponder();
        return true;
    };
    delegate.taken();

    type("!");

    EXPECT_EQ(view->text(), "milk");
    // Permission alone is not enough: after the question returns, the view has to be still editing
    // for the change to go in.
    EXPECT_EQ(delegate.taken(), (Log{"change 4+0 '!'", "shouldEnd", "didEnd"}));
}

// Takes the focus from the text view as a plain responder would.
class FocusTaker : public ui::View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
};

TEST_F(TextViewEditingTest, FocusChangesThroughAnyResponderAskTheDelegate)
{
    addToWindow();
    auto* other = add(std::make_shared<FocusTaker>(ui::Rect{{0, 0}, {10, 10}}));
    // Calling through the base type shows that the delegate is asked even when the caller does not
    // know it holds a text view.
    Responder* responder = view;

    delegate.allowBegin = false;
    EXPECT_FALSE(responder->becomeFirstResponder());
    delegate.allowBegin = true;
    ASSERT_TRUE(responder->becomeFirstResponder());
    delegate.allowEnd = false;
    EXPECT_FALSE(responder->resignFirstResponder());
    EXPECT_FALSE(other->becomeFirstResponder()) << "the text view keeps the focus it would not give up";
    EXPECT_TRUE(view->isEditing());
    // The first shouldBegin was refused and the second granted. The two shouldEnd come from the
    // direct resignation and from the other view's attempt to take the focus.
    EXPECT_EQ(delegate.taken(), (Log{"shouldBegin", "shouldBegin", "didBegin", "shouldEnd", "shouldEnd"}));

    delegate.allowEnd = true;
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_EQ(Responder::firstResponder(), other);
    EXPECT_EQ(delegate.taken(), (Log{"shouldEnd", "didEnd"}));

    // Leaving the window is not a question.
    ASSERT_TRUE(view->becomeFirstResponder());
    delegate.allowEnd = false;
    view->removeFromSuperview();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(delegate.taken(), (Log{"shouldBegin", "didBegin", "didEnd"}));
}

// The last owner drops the view from inside the question another responder's focus raised.
TEST_F(TextViewEditingTest, ADelegateMayDropTheViewWhileItIsAskedToLetGo)
{
    struct DroppingDelegate : ui::TextViewDelegate {
        bool textViewShouldEndEditing(TextView& edited) override
        {
            edited.removeFromSuperview();
            return true;
        }
    } dropping;
    std::weak_ptr<TextView> watched = owned;
    addToWindow();
    auto* other = add(std::make_shared<FocusTaker>(ui::Rect{{0, 0}, {10, 10}}));
    owned.reset();
    // The delegate is passed as a plain pointer, so dropping has to outlive the view, which is
    // destroyed during the focus change below.
    view->setDelegate(&dropping);
    ASSERT_TRUE(view->becomeFirstResponder());

    // The handover must complete even though the responder giving up the focus disappears halfway
    // through it.
    EXPECT_TRUE(other->becomeFirstResponder());

    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(Responder::firstResponder(), other);
}

// Caret keys in "aaaa\naa\naaaa": lines start at 0, 5 and 8; equal letters keep columns exact.
TEST_F(TextViewEditingTest, CaretKeysMoveByCharacterAndByLine)
{
    // Each case is a starting range, the keys pressed and the caret offset expected. Down from 2
    // gives 5 + 2 = 7. Down twice from 3 stops at 7, the end of the short line, then reaches 8 + 3
    // = 11. Up on the first line goes to the start of the text and Down on the last to its end;
    // Left and Right collapse a selection to its near edge.
    const struct {
        TextRange from;
        std::vector<Key> keys;
        std::size_t to;
    } moves[] = {
        {{2, 0}, {Key::Right}, 3},
        {{2, 0}, {Key::Left}, 1},
        {{0, 0}, {Key::Left}, 0},
        {{12, 0}, {Key::Right}, 12},
        {{1, 2}, {Key::Left}, 1},
        {{1, 2}, {Key::Right}, 3},
        {{2, 0}, {Key::Down}, 7},
        {{9, 0}, {Key::Up}, 6},
        {{2, 0}, {Key::Up}, 0},
        {{10, 0}, {Key::Down}, 12},
        // Up and Down keep the column they started from across a shorter line.
        {{3, 0}, {Key::Down, Key::Down}, 11},
        {{11, 0}, {Key::Up, Key::Up}, 3},
        {{6, 0}, {Key::Home}, 5},
        {{6, 0}, {Key::End}, 7},
        {{12, 0}, {Key::Home}, 8},
        {{0, 0}, {Key::End}, 4},
    };
    view->setText("aaaa\naa\naaaa");
    view->becomeFirstResponder();
    for (const auto& move : moves) {
        // Setting the range must also forget the column kept by earlier Up and Down keys: Up from
        // 9, column 1, has to give 6, where a leftover column 2 would give 7.
        view->setSelectedRange(move.from);
        // A key counts as handled even when the caret cannot move, as with Left at 0 or Right at
        // 12.
        for (Key key : move.keys)
            EXPECT_TRUE(view->keyPressed(key));
        EXPECT_EQ(view->selectedRange(), (TextRange{move.to, 0}))
            << "from " << move.from.location << "+" << move.from.length << ", " << move.keys.size() << " key(s)";
    }
    EXPECT_EQ(view->text(), "aaaa\naa\naaaa");
}

TEST_F(TextViewEditingTest, CaretKeysAndDeletionStepOverWholeCharacters)
{
    // "ü" is two bytes, "€" three, "😀" four.
    view->setText("\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
    view->becomeFirstResponder();
    std::vector<std::size_t> leftStops;
    for (int i = 0; i < 4; ++i) {
        view->keyPressed(Key::Left);
        leftStops.push_back(view->selectedRange().location);
    }
    // The nine bytes split as 2 + 3 + 4, so the stops are 5, 2 and 0; the fourth press shows the
    // caret staying at the start.
    EXPECT_EQ(leftStops, (std::vector<std::size_t>{5, 2, 0, 0}));

    view->keyPressed(Key::Right);
    view->keyPressed(Key::Delete);
    EXPECT_EQ(view->text(), "\xC3\xBC\xF0\x9F\x98\x80");
    view->keyPressed(Key::End);
    view->deleteBackward();
    EXPECT_EQ(view->text(), "\xC3\xBC");
    // A selection inside a character widens to all of it.
    view->setSelectedRange({1, 0});
    // An empty range stays empty: it moves back to the start of the character instead of selecting
    // it.
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 0}));
    view->setSelectedRange({1, 1});
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 2}));
}

// "é" as e and a combining accent (3 bytes), a thumb with a skin tone (8), a flag (8), CR LF, "x".
TEST_F(TextViewEditingTest, CaretKeysAndDeletionStepOverCharactersAsAReaderSeesThem)
{
    const std::string accented = "e\xCC\x81";
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    view->setText(accented + thumb + flag + "\r\nx");
    view->becomeFirstResponder();
    std::vector<std::size_t> leftStops;
    for (int i = 0; i < 6; ++i) {
        view->keyPressed(Key::Left);
        leftStops.push_back(view->selectedRange().location);
    }
    // The text is 22 bytes: characters start at 0, 3, 11, 19 and 21, with CR LF crossed in one
    // step from 21 to 19.
    EXPECT_EQ(leftStops, (std::vector<std::size_t>{21, 19, 11, 3, 0, 0}));
    std::vector<std::size_t> rightStops;
    for (int i = 0; i < 5; ++i) {
        view->keyPressed(Key::Right);
        rightStops.push_back(view->selectedRange().location);
    }
    EXPECT_EQ(rightStops, (std::vector<std::size_t>{3, 11, 19, 21, 22}));

    view->setSelectedRange({0, 0});
    view->keyPressed(Key::End);
    EXPECT_EQ(view->selectedRange().location, 19u) << "the first line ends before its CR LF";
    view->setSelectedRange({2, 0});
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 0})) << "inside the accented e";
    view->setSelectedRange({4, 10});
    // Bytes 4 to 14 begin inside the thumb (3 to 11) and end inside the flag (11 to 19), so the
    // range grows outwards to 3 up to 19.
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 16})) << "widened to the thumb and the flag";

    view->setSelectedRange({21, 0});
    view->deleteBackward();
    EXPECT_EQ(view->text(), accented + thumb + flag + "x");
    view->setSelectedRange({3, 0});
    view->keyPressed(Key::Delete);
    EXPECT_EQ(view->text(), accented + flag + "x");
    // Delete took the thumb after the caret and left the caret at 3, so this removes the accented
    // e before it, both code points at once.
    view->deleteBackward();
    EXPECT_EQ(view->text(), flag + "x");
}

TEST_F(TextViewEditingTest, KeysGoOnAlongTheChainWhenNotEditing)
{
    view->setText("still");
    EXPECT_FALSE(view->keyPressed(Key::Left));
    view->insertText("x");
    view->deleteBackward();
    EXPECT_EQ(view->text(), "still");
    view->becomeFirstResponder();
    // Escape is no editing key, so it is left unhandled even while the view is editing.
    EXPECT_FALSE(view->keyPressed(Key::Escape));
}

TEST_F(TextViewEditingTest, CommandASelectsTheWholeTextSoTypingReplacesIt)
{
    addToWindow();
    view->setText("Double-tap to write");
    const auto selectAll = ui::KeyCommand::withCommand(U'a');
    EXPECT_FALSE(view->performKeyCommand(selectAll)) << "only while editing";

    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_FALSE(view->performKeyCommand(ui::KeyCommand::withCommand(U's')));
    EXPECT_TRUE(view->performKeyCommand(selectAll));
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 19}));
    type("Picnic");
    EXPECT_EQ(view->text(), "Picnic");
}

} // namespace
