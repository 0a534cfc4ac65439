/*
 * Lays out an activity indicator above a title in a panel whose natural size comes from the title.
 * The constructor and setTitle() take the frame from naturalSize(), then placeContent() positions
 * both subviews, as it does again when the bounds change size. Sizing and placement both measure
 * through titleSize(), so they agree on the title's height. Animation calls go straight to the
 * indicator.
 */
#include "platform/ui/controls/LoadingOverlay.h"

#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr float kHorizontalPadding = 16;
constexpr float kVerticalPadding = 18;
constexpr float kIndicatorToTitle = 8;

Font titleFont()
{
    return Font::boldSystemFontOfSize(15);
}

} // namespace

LoadingOverlay::LoadingOverlay(std::string title)
    : title_(std::move(title)),
      indicator_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge)),
      titleLabel_(std::make_shared<Label>())
{
    titleLabel_->setText(title_);
    titleLabel_->setFont(titleFont());
    titleLabel_->setTextColor(palette::panelText);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(maximumTitleLines);
    titleLabel_->setLineBreakMode(LineBreakMode::TailTruncation);
    addSubview(indicator_);
    addSubview(titleLabel_);
    setFrame({{0, 0}, naturalSize()});
    placeContent();
}

void LoadingOverlay::setTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    titleLabel_->setText(title_);
    const Point centre = center();
    const Size size = naturalSize();
    setFrame({{centre.x - size.width / 2, centre.y - size.height / 2}, size});
    // Needed even if the panel's size stays the same: two short titles can both end at the minimum
    // size yet measure differently.
    placeContent();
}

void LoadingOverlay::startAnimating()
{
    indicator_->startAnimating();
}

void LoadingOverlay::stopAnimating()
{
    indicator_->stopAnimating();
}

bool LoadingOverlay::isAnimating() const
{
    return indicator_->isAnimating();
}

Size LoadingOverlay::sizeThatFits(Size) const
{
    return naturalSize();
}

Size LoadingOverlay::titleSize() const
{
    const Font font = titleFont();
    // Rounded up, so that the limit is never less than the full height of the allowed lines.
    const float linesHeight = std::ceil(font.lineHeight() * float(maximumTitleLines));
    return sizeOfText(title_, font, {maximumWidth - 2 * kHorizontalPadding, linesHeight}, LineBreakMode::WordWrap);
}

Size LoadingOverlay::naturalSize() const
{
    const Size text = titleSize();
    const float gap = text.height > 0 ? kIndicatorToTitle : 0;
    // A title 60 wide needs 60 + 32 = 92 and is raised to 120.
    const float width = std::clamp(text.width + 2 * kHorizontalPadding, minimumWidth, maximumWidth);
    const float height = kVerticalPadding + ActivityIndicatorView::largeSide + gap + text.height + kVerticalPadding;
    // A title 18 high gives 18 + 37 + 8 + 18 + 18 = 99, raised to 100; one 36 high gives 117.
    return {width, std::max(minimumHeight, height)};
}

void LoadingOverlay::placeContent()
{
    const Rect box = bounds();
    const Size text = titleSize();
    const float gap = text.height > 0 ? kIndicatorToTitle : 0;
    const float side = ActivityIndicatorView::largeSide;
    // In a panel 100 high with a title 18 high, the pair takes 63, so top is 37 / 2 = 18.5,
    // rounded to 19.
    const float top = std::round(box.minY() + (box.height() - (side + gap + text.height)) / 2);
    indicator_->setFrame({{box.midX() - side / 2, top}, {side, side}});
    // A panel narrower than its own padding gives 0 here, not a negative width.
    const float textWidth = std::max(0.0f, box.width() - 2 * kHorizontalPadding);
    titleLabel_->setFrame({{box.minX() + kHorizontalPadding, top + side + gap}, {textWidth, text.height}});
}

void LoadingOverlay::boundsSizeDidChange(Size oldSize)
{
    View::boundsSizeDidChange(oldSize);
    placeContent();
}

void LoadingOverlay::draw(GraphicsContext& context)
{
    context.fillPath(Path::roundedRect(presentation().bounds, cornerRadius), palette::panel);
}

} // namespace ui
