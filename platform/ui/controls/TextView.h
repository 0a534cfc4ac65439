#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextPicture.h"
#include "platform/ui/controls/CaretBlink.h"
#include "platform/ui/controls/GraphemeBoundaries.h"
#include "platform/ui/controls/ReturnKeyType.h"
#include "platform/ui/controls/TextRange.h"
#include "platform/ui/controls/TextViewLayout.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class TapGestureRecognizer;
class TextViewDelegate;

// Editable text that wraps at words inside an inner margin and scrolls vertically when taller than
// the view. While it has the keyboard focus it is editing: typed text replaces the selection,
// Return types a line break, Backspace and Delete remove a character (or the selection), the
// arrow, Home and End keys move the caret, and a caret blinks where the next text goes. A tap
// begins editing with the caret at the character nearest the tap. The user's every change is put
// to the delegate first; setText and setSelectedRange are the program's own and ask nothing.
// Beginning and ending editing ask the delegate however they are asked for (through a Responder
// too); the forced resign (a closing window, a view leaving its window) and making the view
// read-only end it without asking.
//
// Offsets are bytes into the UTF-8 text, always between whole characters as a reader sees them
// (GraphemeBoundaries): text is kept well formed (a byte that begins no UTF-8 sequence becomes
// U+FFFD).
class TextView : public ScrollView, private GestureRecognizerDelegate {
public:
    static constexpr float kTextInset = 8;
    static constexpr float kCaretWidth = 2;

    explicit TextView(Rect frame = {});
    ~TextView() override;

    const std::string& text() const { return text_; }
    // Puts the caret at the end.
    void setText(std::string text);
    // The system font of 17 points unless set.
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // True unless set; a text view that is not editable takes no focus (and gives it up).
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextRange selectedRange() const { return selection_; }
    // Clamped to the text and widened to whole characters.
    void setSelectedRange(TextRange range);
    bool isEditing() const { return isFirstResponder(); }

    // The text delegate is the scroll view's delegate as well. One set through ScrollView's
    // setDelegate hears only the scrolling, and this reports no text delegate then.
    TextViewDelegate* delegate() const;
    void setDelegate(TextViewDelegate* delegate);

    bool canBecomeFirstResponder() const override { return editable_; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool keyPressed(Key key) override;
    // While editing, the command-A shortcut selects the whole text, so that typing replaces it.
    bool handleKeyCommand(const KeyCommand& command) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    void draw(GraphicsContext& context) override;
    std::string displayedText() const override { return text_; }

    // In the view's bounds (content) coordinates: where the caret stands before offset.
    Rect caretRect(std::size_t offset) const;
    // The caret is drawn now (editing, no selection, and in the shown half of a blink).
    bool isCaretShown() const;

protected:
    bool shouldBecomeFirstResponder() override;
    bool shouldResignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    std::shared_ptr<const void> keptAliveDuringFocusChange() override { return weak_from_this().lock(); }
    void didMoveToWindow() override;
    void boundsSizeDidChange(Size oldSize) override;

private:
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& first, GestureRecognizer& second) override;

    const TextViewLayout& layout() const;
    const GraphemeBoundaries& characters() const;
    float textWidth() const;
    void textDidChange();
    void textLayoutDidChange();
    void updateContentSize();
    void updateBlinking();
    // After the text changed (everything is drawn again anyway).
    void caretDidMove();
    // After only the selection changed: just what showed it and what shows it now is drawn again.
    void selectionDidMove(TextRange old);
    void scrollCaretToVisible();

    // In the bounds: where the selection shows (its tint, or the caret for an empty one).
    Rect selectionArea(TextRange range) const;
    void invalidateSelectionArea(TextRange range);
    void invalidateCaret();
    void invalidateContentRect(Rect rect);

    // The user's edits: asked of the delegate, then made.
    bool replaceByUser(TextRange range, const std::string& replacement);
    void deleteForward();
    void moveCaretByUser(std::size_t offset);
    void selectByUser(TextRange range);
    void moveCaretVertically(bool down);
    bool moveCaretForKey(Key key);
    void tapped(Point location);

    void drawSelection(GraphicsContext& context, const TextViewLayout& lines) const;
    void drawCaret(GraphicsContext& context) const;

    std::string text_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextRange selection_;
    TextViewDelegate* textDelegate_ = nullptr;
    // Counts every change of the text, so that an edit the delegate overtook is not made.
    unsigned long textGeneration_ = 0;
    // Up and Down keep to the x where they began.
    std::optional<float> verticalGoalX_;
    // Where a tap that begins editing puts the caret.
    std::optional<std::size_t> tapOffset_;
    std::shared_ptr<TapGestureRecognizer> tap_;

    mutable std::optional<TextViewLayout> layout_;
    mutable std::optional<GraphemeBoundaries> characters_;
    TextPicture picture_;
    CaretBlink blink_{[this] { invalidateCaret(); }};
};

} // namespace ui
