#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextPicture.h"
#include "platform/ui/controls/CaretBlink.h"
#include "platform/ui/controls/ReturnKeyType.h"
#include "platform/ui/controls/TextRange.h"
#include "platform/ui/controls/TextViewLayout.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

class TextViewDelegate;

// Editable text that wraps at words inside an inner margin and scrolls vertically when taller than
// the view. While it has the keyboard focus it is editing: typed text replaces the selection,
// Return types a line break, Backspace and Delete remove a character (or the selection), the
// arrow, Home and End keys move the caret, and a caret blinks where the next text goes. A tap
// begins editing with the caret at the character nearest the tap. The user's every change is put
// to the delegate first; setText and setSelectedRange are the program's own and ask nothing.
//
// Offsets are bytes into the UTF-8 text, always between whole characters: text is kept well
// formed (a byte that begins no UTF-8 sequence becomes U+FFFD).
class TextView : public ScrollView {
public:
    static constexpr float kTextInset = 8;
    static constexpr float kCaretWidth = 2;
    // A finger that travels further than this is no tap.
    static constexpr float kTapSlop = 10;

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

    // These ask the delegate first, through a TextView. Responder's own (used when the window
    // closes, the view leaves it or another responder takes the focus) end editing without asking.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool canBecomeFirstResponder() const override { return editable_; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool keyPressed(Key key) override;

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
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void didMoveToWindow() override;
    void boundsSizeDidChange(Size oldSize) override;

private:
    const TextViewLayout& layout() const;
    float textWidth() const;
    void textLayoutDidChange();
    void updateContentSize();
    void updateBlinking();
    void caretDidMove();
    void scrollCaretToVisible();

    // The user's edits: asked of the delegate, then made.
    bool replaceByUser(TextRange range, const std::string& replacement);
    void deleteForward();
    void moveCaretByUser(std::size_t offset);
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
    const Touch* tapTouch_ = nullptr;
    Point tapStartInWindow_;

    mutable std::optional<TextViewLayout> layout_;
    TextPicture picture_;
    CaretBlink blink_{[this] { setNeedsDisplay(); }};
};

} // namespace ui
