#include "platform/ui/tables/TableViewCellBackground.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace ui {

namespace {
CornerRadii shrunk(CornerRadii radii, float by)
{
    auto less = [by](float radius) { return std::max(0.0f, radius - by); };
    return {less(radii.topLeft), less(radii.topRight), less(radii.bottomRight), less(radii.bottomLeft)};
}

// Exact, so that two colours a rounding apart never share a picture.
void appendColor(std::string& name, Color color)
{
    char text[128];
    std::snprintf(text, sizeof text, "(%a,%a,%a,%a)", double(color.r), double(color.g), double(color.b),
                  double(color.a));
    name += text;
}
} // namespace

TableViewCellBackground::TableViewCellBackground(std::optional<Fill> fill) : fill_(fill)
{
    setUserInteractionEnabled(false);
    block_.setSharedLook(blockLook());
}

void TableViewCellBackground::setFill(std::optional<Fill> fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    lookDidChange();
}

void TableViewCellBackground::setTableStyle(TableViewStyle style)
{
    if (style == tableStyle_)
        return;
    tableStyle_ = style;
    lookDidChange();
}

void TableViewCellBackground::setPosition(Position position)
{
    if (position == position_)
        return;
    position_ = position;
    lookDidChange();
}

void TableViewCellBackground::setSeparatorColor(std::optional<Color> color)
{
    if (color == separatorColor_)
        return;
    separatorColor_ = color;
    lookDidChange();
}

void TableViewCellBackground::lookDidChange()
{
    block_.setSharedLook(blockLook());
    block_.invalidate();
    setNeedsDisplay();
}

// Everything the block's painting depends on but its size and scale: the rows of a section that
// look alike share one picture.
std::string TableViewCellBackground::blockLook() const
{
    std::string name = "grouped cell block ";
    name += std::to_string(int(position_));
    name += fill_ ? " fill " : " white";
    if (fill_) {
        appendColor(name, fill_->top);
        appendColor(name, fill_->bottom);
    }
    name += separatorColor_ ? " separator " : " no separator";
    if (separatorColor_)
        appendColor(name, *separatorColor_);
    return name;
}

void TableViewCellBackground::draw(GraphicsContext& context)
{
    Rect box = presentation().bounds;
    if (box.isEmpty())
        return;
    if (tableStyle_ == TableViewStyle::Grouped) {
        // The same block every frame while the table scrolls: painted once.
        block_.draw(context, box, [this](GraphicsContext& art, Rect area) {
            drawGroupedBlock(art, area, art.hairlineWidth());
        });
    } else {
        drawPlainRow(context, box, context.hairlineWidth());
    }
}

// The outline is the outer shape in the border colour with the inner shape filled over it: a
// hairline exactly one pixel wide on the straight edges, and rows that meet without a seam.
void TableViewCellBackground::drawGroupedBlock(GraphicsContext& context, Rect box, float hairline)
{
    float top = roundsTop() ? kCornerRadius : 0;
    float bottom = roundsBottom() ? kCornerRadius : 0;
    CornerRadii outer{top, top, bottom, bottom};
    context.fillPath(Path::roundedRect(box, outer), palette::cellBorder);

    float insetTop = roundsTop() ? hairline : 0;
    float insetBottom = roundsBottom() ? hairline : 0;
    Rect inner{{box.minX() + hairline, box.minY() + insetTop},
               {box.width() - 2 * hairline, box.height() - insetTop - insetBottom}};
    if (inner.isEmpty())
        return;
    Fill fill = fill_.value_or(Fill{palette::cellBackground, palette::cellBackground});
    fillShape(context, Path::roundedRect(inner, shrunk(outer, hairline)), inner, fill);
    if (separatorColor_ && !roundsBottom())
        context.fillHairline({inner.minX(), box.maxY() - hairline}, inner.width(), *separatorColor_);
}

void TableViewCellBackground::drawPlainRow(GraphicsContext& context, Rect box, float hairline)
{
    if (fill_)
        fillShape(context, Path::rect(box), box, *fill_);
    if (separatorColor_)
        context.fillHairline({box.minX(), box.maxY() - hairline}, box.width(), *separatorColor_);
}

void TableViewCellBackground::fillShape(GraphicsContext& context, const Path& shape, Rect box, const Fill& fill)
{
    if (fill.top == fill.bottom)
        context.fillPath(shape, fill.top);
    else
        context.fillPath(shape, LinearGradient::vertical(box, fill.top, fill.bottom));
}

} // namespace ui
