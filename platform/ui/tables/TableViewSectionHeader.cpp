/*
 * Shows a section's title in a label and, for a plain table, paints a gradient bar behind it. The
 * style given at construction picks the font and text colour there, and later decides in draw
 * whether there is a bar. setTextInset stores the inset and asks for layout; layoutSubviews then
 * places the label.
 */
#include "platform/ui/tables/TableViewSectionHeader.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Path.h"

#include <algorithm>

namespace ui {

TableViewSectionHeader::TableViewSectionHeader(TableViewStyle style, const std::string& title)
    : style_(style), label_(std::make_shared<Label>())
{
    setUserInteractionEnabled(false);
    label_->setText(title);
    if (style == TableViewStyle::Plain) {
        label_->setFont(Font::boldSystemFontOfSize(18));
        label_->setTextColor(Color::white());
    } else {
        label_->setFont(Font::boldSystemFontOfSize(17));
        label_->setTextColor(palette::sectionHeaderText);
    }
    addSubview(label_);
    setNeedsLayout();
}

void TableViewSectionHeader::setTextInset(float inset)
{
    if (inset == textInset_)
        return;
    textInset_ = inset;
    setNeedsLayout();
}

// The text keeps as far from the right edge as from the left.
void TableViewSectionHeader::layoutSubviews()
{
    Rect b = bounds();
    // A width of 320 with an inset of 12 gives 296; a view narrower than both insets gives 0, not
    // a negative width.
    label_->setFrame({{textInset_, 0}, {std::max(0.0f, b.width() - 2 * textInset_), b.height()}});
}

void TableViewSectionHeader::draw(GraphicsContext& context)
{
    if (style_ != TableViewStyle::Plain)
        return;
    Rect box = presentation().bounds;
    context.fillPath(Path::rect(box), LinearGradient::vertical(box, palette::plainHeaderTop, palette::plainHeaderBottom));
}

} // namespace ui
