/*
 * Shows and edits one UTF-8 string inside a scroll view, with the selection kept as byte offsets
 * into it. The line layout and the character boundaries are caches, built when first asked for and
 * dropped when what they depend on changes. User edits run through replaceByUser, which asks the
 * delegate, changes the text and then reports; user caret moves run through selectByUser, which
 * only reports. setText and setSelectedRange change the same state without the text or selection
 * callbacks. Delegate callbacks can change the text, the focus or the view's lifetime, so the
 * order of steps around them matters.
 */
#include "platform/ui/controls/TextView.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ControlDrawing.h"
#include "platform/ui/controls/TextViewDelegate.h"
#include "platform/ui/controls/Utf8.h"

#include <algorithm>

namespace ui {

namespace {

constexpr float kSelectionAlpha = 0.25f;
// The caret is moved onto device pixels when drawn; this much around it covers where it lands.
constexpr float kCaretDrawingSlack = 1;

} // namespace

TextView::TextView(Rect frame) : ScrollView(frame)
{
    setBackgroundColor(Color::white());
    tap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) {
        if (recognizer.view() && recognizer.state() == GestureState::Ended)
            tapped(recognizer.locationInView(this));
    });
    tap_->setDelegate(this);
    addGestureRecognizer(tap_);
    updateContentSize();
}

TextView::~TextView()
{
    // Someone else may still hold the recognizer for a moment.
    tap_->setDelegate(nullptr);
}

// Properties

void TextView::setText(std::string text)
{
    // Repaired before the comparison, so setting the same malformed string twice counts as no
    // change the second time.
    text = utf8::wellFormed(std::move(text));
    if (text == text_)
        return;
    text_ = std::move(text);
    // Old offsets may lie past the new end: with the caret at 10, setting "abc" puts it at 3. This
    // comes before textDidChange, which may scroll and so run other code.
    selection_ = {text_.size(), 0};
    verticalGoalX_.reset();
    textDidChange();
    if (isEditing())
        caretDidMove();
}

void TextView::setFont(Font font)
{
    if (font == font_)
        return;
    font_ = std::move(font);
    // The character boundaries do not depend on the font, so only the layout is dropped.
    textLayoutDidChange();
}

void TextView::setTextColor(Color color)
{
    if (color == textColor_)
        return;
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    textLayoutDidChange();
}

void TextView::setEditable(bool editable)
{
    if (editable == editable_)
        return;
    editable_ = editable;
    // Not asked: a view that cannot be edited cannot stay in editing.
    if (!editable_)
        forceResignFirstResponder();
}

// Widens the range to whole characters. With "e", a two-byte combining accent and "x", the
// boundaries are 0, 3, 4: the range {1, 1} becomes {0, 3}, while the caret {1, 0} goes back to 0.
void TextView::setSelectedRange(TextRange range)
{
    const std::size_t location = std::min(range.location, text_.size());
    const std::size_t start = characters().atOrBefore(location);
    // The length is cut to what is left of the text before it is added, so the largest size_t
    // means "to the end" instead of wrapping round.
    const std::size_t end =
        range.length == 0 ? start : characters().atOrAfter(location + std::min(range.length, text_.size() - location));
    const TextRange snapped{start, end - start};
    if (snapped == selection_)
        return;
    const TextRange old = selection_;
    selection_ = snapped;
    verticalGoalX_.reset();
    // The selection shows only while editing.
    if (isEditing())
        selectionDidMove(old);
}

TextViewDelegate* TextView::delegate() const
{
    // The scroll view holds the delegate in use, and textDelegate_ remembers it by its text view
    // type. If another one was set through a ScrollView, the two differ and the text callbacks
    // stop instead of reaching the former object.
    return ScrollView::delegate() == textDelegate_ ? textDelegate_ : nullptr;
}

void TextView::setDelegate(TextViewDelegate* delegate)
{
    textDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// Focus

bool TextView::shouldBecomeFirstResponder()
{
    auto* asked = delegate();
    return !asked || asked->textViewShouldBeginEditing(*this);
}

// A view out of its window has nobody left to ask on behalf of: it ends editing as told.
bool TextView::shouldResignFirstResponder()
{
    auto* asked = delegate();
    return !asked || !window() || asked->textViewShouldEndEditing(*this);
}

void TextView::didBecomeFirstResponder()
{
    // A delegate may drop the last outside reference during a callback; this one keeps the view
    // alive until the method returns. With weak_from_this, a view that no shared_ptr owns gets a
    // null pointer here, not an exception.
    auto keepAlive = weak_from_this().lock();
    // Compared before the selection is overwritten: a tap at 5 with the caret already at 5 moves
    // nothing and is not reported as a selection change.
    const bool placedByTap = tapOffset_ && TextRange{*tapOffset_, 0} != selection_;
    if (tapOffset_)
        selection_ = {*tapOffset_, 0};
    verticalGoalX_.reset();
    updateBlinking();
    // Nothing of the selection showed before editing.
    invalidateSelectionArea(selection_);
    caretDidMove();
    if (auto* told = delegate())
        told->textViewDidBeginEditing(*this);
    // Asked afresh, because the callback before it may have replaced the delegate or ended
    // editing.
    if (auto* told = delegate(); told && placedByTap && isEditing())
        told->textViewDidChangeSelection(*this);
}

void TextView::didResignFirstResponder()
{
    auto keepAlive = weak_from_this().lock();
    verticalGoalX_.reset();
    // The selection itself is kept, so it shows again when editing resumes, unless a tap then
    // places the caret.
    invalidateSelectionArea(selection_);
    updateBlinking();
    if (auto* told = delegate())
        told->textViewDidEndEditing(*this);
}

void TextView::didMoveToWindow()
{
    ScrollView::didMoveToWindow();
    updateBlinking();
    if (!window())
        picture_.clear();
}

void TextView::updateBlinking()
{
    // Both conditions count, so this must run after a change of focus as well as after a move
    // between windows.
    blink_.setRunning(isEditing() && window());
}

// Editing

void TextView::insertText(const std::string& text)
{
    if (!isEditing()) {
        ScrollView::insertText(text);
        return;
    }
    // Empty text still has an effect on a selected range: it deletes it.
    if (text.empty() && selection_.isEmpty())
        return;
    replaceByUser(selection_, utf8::wellFormed(text));
}

void TextView::deleteBackward()
{
    if (!isEditing()) {
        ScrollView::deleteBackward();
        return;
    }
    if (!selection_.isEmpty()) {
        replaceByUser(selection_, {});
        return;
    }
    if (selection_.location == 0)
        return;
    // Removes a whole character: after a flag of two four-byte code points the caret is at 8,
    // previous gives 0, and {0, 8} goes.
    const std::size_t start = characters().previous(selection_.location);
    replaceByUser({start, selection_.location - start}, {});
}

void TextView::deleteForward()
{
    if (!selection_.isEmpty()) {
        replaceByUser(selection_, {});
        return;
    }
    if (selection_.location >= text_.size())
        return;
    const std::size_t end = characters().next(selection_.location);
    replaceByUser({selection_.location, end - selection_.location}, {});
}

// Returns whether the edit was made. The range must lie within the text and on character
// boundaries, since it is neither clamped nor snapped here; callers pass the selection or offsets
// from characters().
bool TextView::replaceByUser(TextRange range, const std::string& replacement)
{
    // The delegate may resign the focus, set the text or drop the view from inside its answer;
    // an edit it overtook so (the text changed, or editing ended) is not made.
    auto keepAlive = weak_from_this().lock();
    // A counter notices text that was changed and then changed back, which comparing strings would
    // miss. A delegate that sets equal text does not raise it, so the edit goes ahead.
    const unsigned long generation = textGeneration_;
    if (auto* asked = delegate(); asked && !asked->textViewShouldChangeTextInRange(*this, range, replacement))
        return false;
    if (generation != textGeneration_ || !isEditing())
        return false;
    text_.replace(range.location, range.length, replacement);
    selection_ = {range.location + replacement.size(), 0};
    verticalGoalX_.reset();
    // Must come before caretDidMove, which scrolls to a caret rectangle measured in the new
    // layout.
    textDidChange();
    caretDidMove();
    if (auto* told = delegate())
        told->textViewDidChange(*this);
    if (auto* told = delegate())
        told->textViewDidChangeSelection(*this);
    return true;
}

bool TextView::keyPressed(Key key)
{
    if (!isEditing())
        return ScrollView::keyPressed(key);
    auto keepAlive = weak_from_this().lock();
    switch (key) {
    // The key counts as handled even when the delegate refuses the edit, so it does not travel on
    // to the scroll view.
    case Key::Return: replaceByUser(selection_, "\n"); return true;
    case Key::Backspace: deleteBackward(); return true;
    case Key::Delete: deleteForward(); return true;
    case Key::Escape: break;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End: return moveCaretForKey(key);
    }
    return ScrollView::keyPressed(key);
}

bool TextView::moveCaretForKey(Key key)
{
    // This refers to the cached layout, which a delegate can drop by setting the text, so it is
    // read only before the caret moves.
    const TextViewLayout& lines = layout();
    switch (key) {
    case Key::Left:
        // A selected range collapses to its near edge without a further step: from {2, 3}, Left
        // goes to 2 and Right to 5.
        moveCaretByUser(selection_.isEmpty() ? characters().previous(selection_.location) : selection_.location);
        return true;
    case Key::Right:
        moveCaretByUser(selection_.isEmpty() ? characters().next(selection_.location) : selection_.end());
        return true;
    case Key::Up:
    case Key::Down: moveCaretVertically(key == Key::Down); return true;
    case Key::Home: moveCaretByUser(lines.lineStart(lines.lineContaining(selection_.location))); return true;
    case Key::End: moveCaretByUser(lines.lineEnd(lines.lineContaining(selection_.end()))); return true;
    default: return false;
    }
}

// From the first line Up goes to the start, from the last Down goes to the end.
void TextView::moveCaretVertically(bool down)
{
    const TextViewLayout& lines = layout();
    const std::size_t from = down ? selection_.end() : selection_.location;
    const float goalX = verticalGoalX_.value_or(lines.caretPosition(from).x);
    const std::size_t line = lines.lineContaining(from);
    std::size_t to = 0;
    if (down)
        to = line + 1 < lines.lineCount() ? lines.offsetOnLine(line + 1, goalX) : text_.size();
    else
        to = line > 0 ? lines.offsetOnLine(line - 1, goalX) : 0;
    moveCaretByUser(to);
    // Set after the move, because selectByUser clears it. Going down from x 80 across a short line
    // thus aims at 80 again on the next long one. The write follows a delegate callback and relies
    // on the reference held by keyPressed.
    verticalGoalX_ = goalX;
}

bool TextView::handleKeyCommand(const KeyCommand& command)
{
    if (!isEditing() || command != KeyCommand::withCommand(U'a'))
        return false;
    // Both ends of the text are character boundaries, so the range needs no snapping.
    selectByUser({0, text_.size()});
    return true;
}

void TextView::moveCaretByUser(std::size_t offset)
{
    selectByUser({offset, 0});
}

void TextView::selectByUser(TextRange range)
{
    // Cleared even if nothing moves: Left at the start of the text still ends a run of Up and
    // Down.
    verticalGoalX_.reset();
    if (range == selection_)
        return;
    const TextRange old = selection_;
    selection_ = range;
    selectionDidMove(old);
    if (auto* told = delegate())
        told->textViewDidChangeSelection(*this);
}

void TextView::caretDidMove()
{
    blink_.restart();
    scrollCaretToVisible();
}

// For moves within unchanged text only, as the old range is measured in the present layout. Edits
// redraw the whole view instead.
void TextView::selectionDidMove(TextRange old)
{
    invalidateSelectionArea(old);
    invalidateSelectionArea(selection_);
    caretDidMove();
}

// Touches: the tap recognizer reads them. Those on an editable text view are its own; a
// read-only one passes them along the chain.

void TextView::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (!editable_)
        ScrollView::touchesBegan(touches, event);
}

void TextView::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (!editable_)
        ScrollView::touchesMoved(touches, event);
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (!editable_)
        ScrollView::touchesEnded(touches, event);
}

void TextView::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (!editable_)
        ScrollView::touchesCancelled(touches, event);
}

bool TextView::gestureRecognizerShouldBegin(GestureRecognizer&)
{
    // Refusing the tap keeps a read-only view from starting to edit.
    return editable_;
}

// A finger that scrolls the text a little and lifts where it came down is still a tap.
bool TextView::gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& first, GestureRecognizer& second)
{
    // The tap may be either argument. Only this view's own pan may run beside it, not that of an
    // enclosing scroll view.
    const GestureRecognizer* other = &first == tap_.get() ? &second : &first;
    return other == &panGestureRecognizer();
}

void TextView::tapped(Point location)
{
    auto keepAlive = weak_from_this().lock();
    const std::size_t offset = layout().offsetNearest({location.x - kTextInset, location.y - kTextInset});
    if (isEditing()) {
        moveCaretByUser(offset);
        return;
    }
    // Left for didBecomeFirstResponder, so the caret is in place before the delegate hears that
    // editing began. It is cleared afterwards even if focus was refused, or a later focus from
    // code would jump to an old tap.
    tapOffset_ = offset;
    becomeFirstResponder();
    tapOffset_.reset();
}

// Layout

const TextViewLayout& TextView::layout() const
{
    // Whatever changes the text, font, alignment or width must reset layout_, or offsets would be
    // looked up in outdated lines.
    if (!layout_)
        layout_.emplace(text_, font_, textWidth(), alignment_);
    return *layout_;
}

const GraphemeBoundaries& TextView::characters() const
{
    if (!characters_)
        characters_.emplace(text_);
    return *characters_;
}

float TextView::textWidth() const
{
    return bounds().width() - 2 * kTextInset;
}

// Has to follow each change of text_; the raised counter is how replaceByUser learns that a
// delegate overtook its edit.
void TextView::textDidChange()
{
    ++textGeneration_;
    characters_.reset();
    textLayoutDidChange();
}

void TextView::textLayoutDidChange()
{
    layout_.reset();
    // Rebuilds the layout at once to learn its height, so the reset has to come first.
    updateContentSize();
    setNeedsDisplay();
}

// The content is as wide as the view, so only the height scrolls.
void TextView::updateContentSize()
{
    const Size size{bounds().width(), layout().height() + 2 * kTextInset};
    setContentSize(size);
    // Text that shrinks can leave the view scrolled past its end: with 300 of content in a height
    // of 200 the limit is 100, and an offset of 150 is pulled back to it. A scroll in progress is
    // left alone.
    const float lowest = std::max(0.0f, size.height - bounds().height());
    if (contentOffset().y > lowest && !isDragging() && !isDecelerating())
        setContentOffset({contentOffset().x, lowest});
}

void TextView::boundsSizeDidChange(Size oldSize)
{
    ScrollView::boundsSizeDidChange(oldSize);
    // Lines wrap by width alone. A new height keeps the layout but moves the scroll limit, so the
    // content size is updated either way.
    if (oldSize.width != bounds().width())
        layout_.reset();
    updateContentSize();
    setNeedsDisplay();
}

Rect TextView::caretRect(std::size_t offset) const
{
    const TextViewLayout& lines = layout();
    const Point caret = lines.caretPosition(std::min(offset, text_.size()));
    // In content coordinates, centred on the gap between characters: a caret 2 wide at x 40 spans
    // 39 to 41, plus the margin.
    return {{kTextInset + caret.x - kCaretWidth / 2, kTextInset + caret.y}, {kCaretWidth, lines.lineHeight()}};
}

bool TextView::isCaretShown() const
{
    return isEditing() && selection_.isEmpty() && blink_.isShown();
}

// The margins go along, so the caret does not sit on the view's edge.
void TextView::scrollCaretToVisible()
{
    if (bounds().height() <= 0)
        return;
    // For a range its end is followed, so selecting everything scrolls to the end of the text.
    const Rect caret = caretRect(selection_.end());
    scrollRectToVisible({{caret.minX(), caret.minY() - kTextInset}, {caret.width(), caret.height() + 2 * kTextInset}},
                        false);
}

// Drawing

Rect TextView::selectionArea(TextRange range) const
{
    if (range.isEmpty())
        return caretRect(range.location).insetBy(-kCaretDrawingSlack, -kCaretDrawingSlack);
    // One box around the rectangles of all lines, which may cover more than the highlight itself.
    Rect area;
    for (const Rect& rect : layout().rectsForRange(range))
        area = area.united(rect.offsetBy(kTextInset, kTextInset));
    return area;
}

void TextView::invalidateSelectionArea(TextRange range)
{
    invalidateContentRect(selectionArea(range));
}

void TextView::invalidateCaret()
{
    // No caret is drawn while a range is selected, so a blink then needs no redraw.
    if (selection_.isEmpty())
        invalidateContentRect(selectionArea(selection_));
}

// Where the rectangle shows now, so a moving view is covered as drawn.
void TextView::invalidateContentRect(Rect rect)
{
    Window* shown = window();
    // A caret scrolled out of sight leaves nothing here and causes no redraw.
    const Rect visible = rect.intersection(presentation().bounds);
    if (!shown || visible.isEmpty())
        return;
    shown->invalidateRect(transformToWindow(true).apply(visible));
}

void TextView::draw(GraphicsContext& context)
{
    const TextViewLayout& lines = layout();
    // The highlight goes beneath the glyphs and the caret on top of them.
    if (isEditing() && !selection_.isEmpty())
        drawSelection(context, lines);
    const TextPicture::Style style{font_, textColor_, alignment_, 0, LineBreakMode::WordWrap};
    picture_.draw(context, text_, style, {{kTextInset, kTextInset}, {lines.width(), lines.drawnHeight()}});
    if (isCaretShown())
        drawCaret(context);
}

void TextView::drawSelection(GraphicsContext& context, const TextViewLayout& lines) const
{
    for (const Rect& rect : lines.rectsForRange(selection_))
        context.fillRect(rect.offsetBy(kTextInset, kTextInset), withAlpha(palette::accent, kSelectionAlpha));
}

// On whole device pixels, so the bar is as sharp as the glyphs beside it.
void TextView::drawCaret(GraphicsContext& context) const
{
    const Rect caret = caretRect(selection_.location);
    const float left = snappedToDevicePixelX(context, caret.minX());
    const float top = snappedToDevicePixelY(context, caret.minY());
    // Top and bottom are snapped separately, so the height is whole pixels too: with pixels of
    // 0.5, a caret from 10.3 to 28.4 is drawn from 10.5 to 28.5.
    const float bottom = snappedToDevicePixelY(context, caret.maxY());
    context.fillRect({{left, top}, {kCaretWidth, bottom - top}}, palette::accent);
}

} // namespace ui
