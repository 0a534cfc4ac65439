/*
 * Sizes a cell's mark to its type and draws it through a cached picture. draw gives art_ the paint
 * method as its painter, and paint chooses the shape from type_; the detail button finishes with
 * the same chevron routine as the disclosure indicator. The picture depends on the type and on the
 * selected and highlighted states, so setType and stateDidChange both invalidate it.
 */
#include "platform/ui/tables/TableViewCellAccessory.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Path.h"

#include <algorithm>

namespace ui {

namespace {
constexpr Color kChevronGrey{0.50f, 0.50f, 0.52f, 1};
// An upper limit: in the button's 29 by 29 box it leaves 3.5 points free on each side.
constexpr float kButtonDiameter = 22;
} // namespace

TableViewCellAccessory::TableViewCellAccessory(TableViewCellAccessoryType type) : type_(type)
{
    setUserInteractionEnabled(type == TableViewCellAccessoryType::DetailDisclosureButton);
    Rect f = frame();
    setFrame({f.origin, sizeForType(type)});
}

void TableViewCellAccessory::setType(TableViewCellAccessoryType type)
{
    if (type == type_)
        return;
    type_ = type;
    setUserInteractionEnabled(type == TableViewCellAccessoryType::DetailDisclosureButton);
    Rect f = frame();
    setFrame({f.origin, sizeForType(type)});
    art_.invalidate();
    setNeedsDisplay();
}

void TableViewCellAccessory::stateDidChange()
{
    // Selection turns the chevron and checkmark white and a press changes the button's fill, so
    // the old picture no longer fits.
    art_.invalidate();
    Control::stateDidChange();
}

Size TableViewCellAccessory::sizeForType(TableViewCellAccessoryType type)
{
    switch (type) {
    case TableViewCellAccessoryType::None: return {};
    case TableViewCellAccessoryType::DisclosureIndicator: return {11, 15};
    case TableViewCellAccessoryType::DetailDisclosureButton: return {29, 29};
    case TableViewCellAccessoryType::Checkmark: return {15, 14};
    }
    return {};
}

Size TableViewCellAccessory::sizeThatFits(Size) const
{
    return sizeForType(type_);
}

// Rows scroll by many times a second with the same marks on them.
void TableViewCellAccessory::draw(GraphicsContext& context)
{
    if (type_ == TableViewCellAccessoryType::None)
        return;
    art_.draw(context, presentation().bounds, [this](GraphicsContext& art, Rect box) { paint(art, box); });
}

void TableViewCellAccessory::paint(GraphicsContext& context, Rect box) const
{
    switch (type_) {
    case TableViewCellAccessoryType::None:
        break;
    case TableViewCellAccessoryType::DisclosureIndicator:
        drawChevron(context, box, isSelected() ? Color::white() : kChevronGrey);
        break;
    case TableViewCellAccessoryType::DetailDisclosureButton:
        drawDetailButton(context, box);
        break;
    case TableViewCellAccessoryType::Checkmark:
        drawCheckmark(context, box);
        break;
    }
}

// A chevron pointing right, filling the box less a margin for its round ends.
void TableViewCellAccessory::drawChevron(GraphicsContext& context, Rect box, Color color) const
{
    // Half the stroke of 3 is 1.5, so a margin of 2 leaves room for the round ends. An 11 by 15
    // box gives the points (2, 2), (8, 7.5) and (2, 13).
    float margin = 2;
    Path chevron;
    chevron.moveTo({box.minX() + margin, box.minY() + margin});
    chevron.lineTo({box.maxX() - margin - 1, box.midY()});
    chevron.lineTo({box.minX() + margin, box.maxY() - margin});
    context.strokePath(chevron, color, 3, true);
}

void TableViewCellAccessory::drawDetailButton(GraphicsContext& context, Rect box) const
{
    float diameter = std::min({kButtonDiameter, box.width(), box.height()});
    Rect circle{{box.midX() - diameter / 2, box.midY() - diameter / 2}, {diameter, diameter}};
    context.fillPath(Path::ellipse(circle), Color::white());
    // The 2 points left around the disc show as a white ring; a full-size disc is 18 across.
    Rect disc = circle.insetBy(2, 2);
    if (isHighlighted())
        context.fillPath(Path::ellipse(disc), palette::accentPressed);
    else
        context.fillPath(Path::ellipse(disc), LinearGradient::vertical(disc, palette::accent, palette::accentPressed));
    // This size is fixed and does not shrink with the disc. Growing it to 10 by 12 makes up for
    // part of drawChevron's margin, leaving a chevron 5 wide and 8 high.
    Rect mark{{disc.midX() - 3, disc.midY() - 5}, {8, 10}};
    drawChevron(context, mark.insetBy(-1, -1), Color::white());
}

void TableViewCellAccessory::drawCheckmark(GraphicsContext& context, Rect box) const
{
    Path check;
    // A 15 by 14 box gives the points (1.5, 7.7), (5.7, 12) and (13.5, 1.5).
    check.moveTo({box.minX() + 1.5f, box.minY() + box.height() * 0.55f});
    check.lineTo({box.minX() + box.width() * 0.38f, box.maxY() - 2});
    check.lineTo({box.maxX() - 1.5f, box.minY() + 1.5f});
    context.strokePath(check, isSelected() ? Color::white() : palette::accent, 2.5f, true);
}

} // namespace ui
