/*
 * Holds text and its style, and draws them through a TextPicture kept between draws. The number of
 * lines is settled at each draw from the height of the animated bounds, so it follows a view that
 * changes size. Setters ignore equal values.
 */
#include "platform/ui/Label.h"

#include "platform/ui/TextMeasurement.h"

#include <algorithm>
#include <cmath>

namespace ui {

Label::Label(Rect frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text)
{
    if (text == text_)
        return;
    text_ = std::move(text);
    setNeedsDisplay();
    askSuperviewForLayout();
}

void Label::setFont(Font font)
{
    if (font == style_.font)
        return;
    style_.font = std::move(font);
    setNeedsDisplay();
    askSuperviewForLayout();
}

void Label::setTextColor(Color color)
{
    if (color == style_.color)
        return;
    style_.color = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (alignment == style_.alignment)
        return;
    style_.alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, which means as many lines as fit.
    lines = std::max(0, lines);
    if (lines == numberOfLines_)
        return;
    numberOfLines_ = lines;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == style_.lineBreakMode)
        return;
    style_.lineBreakMode = mode;
    setNeedsDisplay();
}

// The parent may size or place the label by its text (a table cell's detail).
void Label::askSuperviewForLayout()
{
    if (View* parent = superview())
        parent->setNeedsLayout();
}

int Label::linesShownIn(float height) const
{
    const float lineHeight = style_.font.lineHeight();
    if (lineHeight <= 0)
        return numberOfLines_;
    const int fitting = std::max(1, int(std::floor((height + 0.01f) / lineHeight)));
    return numberOfLines_ == 0 ? fitting : std::min(numberOfLines_, fitting);
}

void Label::draw(GraphicsContext& context)
{
    const Rect box = presentation().bounds;
    // A copy takes the line limit, so the stored style does not carry a value that holds for one
    // box height only.
    TextPicture::Style style = style_;
    style.maxLines = linesShownIn(box.height());
    picture_.draw(context, text_, style, box);
}

// Two lines of 20.4 need 40.8, rounded up to 41, and linesShownIn(41) gives two again.
Size Label::sizeThatFits(Size size) const
{
    // Whole points that hold the lines, so the measured height lets the same lines through.
    const float height = numberOfLines_ == 0 ? 0 : std::ceil(style_.font.lineHeight() * float(numberOfLines_));
    return sizeOfText(text_, style_.font, {size.width, height}, style_.lineBreakMode);
}

void Label::didMoveToWindow()
{
    if (!window())
        picture_.clear();
}

} // namespace ui
