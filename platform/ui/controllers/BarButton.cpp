/*
 * Shows a bar item as a title label over a capsule painted through a drawing cache. update()
 * copies the item's values into the control and resizes it to the title, while style is read from
 * the item at paint time. Whatever alters the capsule must therefore invalidate the cache as well
 * as ask for a redraw.
 */
#include "platform/ui/controllers/BarButton.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TextMeasurement.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kCornerRadius = 5;
constexpr float kTitlePadding = 10;
constexpr float kMinimumWidth = 48;

Font titleFont()
{
    return Font::boldSystemFontOfSize(12);
}

Color darker(Color c, float by)
{
    return {c.r * by, c.g * by, c.b * by, c.a};
}
} // namespace

BarButton::BarButton(std::shared_ptr<BarButtonItem> item) : item_(std::move(item))
{
    title_ = std::make_shared<Label>();
    title_->setFont(titleFont());
    title_->setTextColor(palette::panelText);
    title_->setTextAlignment(TextAlignment::Center);
    addSubview(title_);
    update();
}

void BarButton::update()
{
    setTag(item_->tag());
    title_->setText(item_->title());
    setEnabled(item_->isEnabled());
    sizeToFit();
    title_->setFrame(bounds());
    // A new style can leave the size as it was, so the old picture is dropped explicitly.
    capsule_.invalidate();
    setNeedsDisplay();
}

Size BarButton::sizeThatFits(Size) const
{
    // A title 20 wide needs 40 with padding and is raised to 48; one 60 wide gives 80.
    float width = sizeOfText(item_->title(), titleFont()).width + 2 * kTitlePadding;
    return {std::max(kMinimumWidth, width), kHeight};
}

void BarButton::draw(GraphicsContext& context)
{
    capsule_.draw(context, {{0, 0}, bounds().size}, [this](GraphicsContext& art, Rect box) { paintCapsule(art, box); });
}

void BarButton::paintCapsule(GraphicsContext& context, Rect box) const
{
    const bool done = item_->style() == BarButtonItemStyle::Done;
    Color top = done ? palette::accent : palette::barButtonTop;
    Color bottom = done ? palette::accentPressed : palette::barButtonBottom;
    if (isHighlighted()) {
        top = darker(top, 0.7f);
        bottom = darker(bottom, 0.7f);
    }
    Path outline = Path::roundedRect(box, kCornerRadius);
    // The border is the rim left showing when the gradient covers all but one unit on each side.
    context.fillPath(outline, palette::barButtonBorder);
    Rect inner{{box.minX() + 1, box.minY() + 1}, {box.width() - 2, box.height() - 2}};
    context.fillPath(Path::roundedRect(inner, kCornerRadius - 1), LinearGradient::vertical(inner, top, bottom));
}

void BarButton::stateDidChange()
{
    title_->setAlpha(isEnabled() ? 1 : 0.45f);
    capsule_.invalidate();
    setNeedsDisplay();
}

} // namespace ui
