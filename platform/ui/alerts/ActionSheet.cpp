/*
 * Sizes, lays out, paints and slides a full-width panel of stacked buttons along the bottom edge
 * of its window. The constructor appends the buttons in the order that fixes their indices. Height
 * and layout are both derived from those indices and the title's measured height, so heightFor and
 * layoutSubviews must be changed together. ModalPanel runs the presentation and calls the look
 * methods, which here move the panel between its shown and hidden frames.
 */
#include "platform/ui/alerts/ActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Path.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr float kSideInset = 20;
constexpr float kTopInset = 16;
constexpr float kTitleToButtons = 12;
constexpr float kButtonHeight = 44;
constexpr float kButtonSpacing = 8;
// Cancel stands apart from the buttons above it.
constexpr float kCancelSpacing = 20;
constexpr float kBottomInset = 16;
// The destructive gradient runs from its colour to this much nearer black.
constexpr float kDestructiveDarkening = 0.28f;
constexpr double kTransitionSeconds = 0.3;

Font titleFont()
{
    return Font::systemFontOfSize(13);
}

float contentWidth(float sheetWidth)
{
    // A sheet narrower than both insets, 40 points, gets zero width rather than a negative one.
    return std::max(0.0f, sheetWidth - 2 * kSideInset);
}

} // namespace

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : DelegatingPanel(delegate)
{
    auto titleLabel = std::make_shared<Label>();
    titleLabel->setText(std::move(title));
    titleLabel->setFont(titleFont());
    titleLabel->setTextColor(palette::panelSecondaryText);
    titleLabel->setTextAlignment(TextAlignment::Center);
    titleLabel->setNumberOfLines(0);
    titleLabel_ = titleLabel.get();
    addSubview(std::move(titleLabel));
    // Append order sets the indices: with a destructive title, two others and cancel they are 0,
    // 1, 2 and 3, and firstOtherButtonIndex_ is 1. A missing title takes no index, and its field
    // stays -1.
    if (destructiveButtonTitle)
        destructiveButtonIndex_ = appendButton(std::move(*destructiveButtonTitle));
    for (auto& other : otherButtonTitles) {
        const int index = appendButton(std::move(other));
        if (firstOtherButtonIndex_ < 0)
            firstOtherButtonIndex_ = index;
    }
    if (cancelButtonTitle)
        cancelButtonIndex_ = appendButton(std::move(*cancelButtonTitle));
    // A first size from the main screen; shownFrameIn works it out again from the window the sheet
    // is shown in.
    setBounds({{0, 0}, sizeThatFits(Screen::mainScreen().bounds().size)});
}

void ActionSheet::showInView(View& view)
{
    Window* window = view.window();
    showOverScreen(window ? window->frame() : Screen::mainScreen().bounds());
}

const std::string& ActionSheet::title() const
{
    return titleLabel_->text();
}

void ActionSheet::setActionSheetStyle(ActionSheetStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    setNeedsDisplay();
}

float ActionSheet::titleHeightFor(float sheetWidth) const
{
    if (title().empty())
        return 0;
    return sizeOfText(title(), titleFont(), {contentWidth(sheetWidth), 0}).height;
}

float ActionSheet::heightFor(float sheetWidth) const
{
    const float titleHeight = titleHeightFor(sheetWidth);
    const int buttons = numberOfButtons();
    float height = kTopInset + titleHeight + kBottomInset;
    if (buttons == 0)
        return height;
    if (titleHeight > 0)
        height += kTitleToButtons;
    height += float(buttons) * kButtonHeight + float(buttons - 1) * kButtonSpacing;
    // Cancel's gap was counted as 8 above and is widened to 20 here. A lone cancel has index 0 and
    // no gap, hence the test for more than zero. With a title 16 high and three buttons including
    // cancel, the height is 32 + 16 + 12 + 148 + 12 = 220.
    if (cancelButtonIndex_ > 0)
        height += kCancelSpacing - kButtonSpacing;
    return height;
}

Size ActionSheet::sizeThatFits(Size screen) const
{
    return {screen.width, heightFor(screen.width)};
}

Rect ActionSheet::shownFrameIn(Rect windowBounds) const
{
    const Size size = sizeThatFits(windowBounds.size);
    return {{windowBounds.minX(), windowBounds.maxY() - size.height}, size};
}

Rect ActionSheet::hiddenFrameIn(Rect windowBounds) const
{
    const Rect shown = shownFrameIn(windowBounds);
    // maxY minus minY is the sheet's height, so its top lands on the window's bottom edge.
    return shown.offsetBy(0, windowBounds.maxY() - shown.minY());
}

void ActionSheet::layoutSubviews()
{
    const float width = bounds().width();
    const float titleHeight = titleHeightFor(width);
    titleLabel_->setFrame({{kSideInset, kTopInset}, {contentWidth(width), titleHeight}});
    titleLabel_->setHidden(titleHeight <= 0);
    float y = kTopInset + (titleHeight > 0 ? titleHeight + kTitleToButtons : 0);
    for (int index = 0; index < numberOfButtons(); ++index) {
        // The gap goes before a button, so the first has none and the last is followed just by the
        // bottom inset that heightFor counts.
        if (index > 0)
            y += index == cancelButtonIndex_ ? kCancelSpacing : kButtonSpacing;
        Button& button = *buttonAtIndex(index);
        button.setFrame({{kSideInset, y}, {contentWidth(width), kButtonHeight}});
        y += kButtonHeight;
        // Art is made after setFrame because giveButtonArt reads the button's size.
        if (index == destructiveButtonIndex_)
            giveButtonArt(button, palette::destructive,
                          blendedColor(palette::destructive, Color::black(), kDestructiveDarkening));
        else if (index == cancelButtonIndex_)
            giveButtonArt(button, palette::barButtonTop, palette::barButtonBottom);
        else
            giveButtonArt(button, palette::panelButtonTop, palette::panelButtonBottom);
    }
}

void ActionSheet::draw(GraphicsContext& context)
{
    const Rect box = presentation().bounds;
    switch (style_) {
    case ActionSheetStyle::BlackTranslucent:
        context.fillRect(box, {0, 0, 0, palette::barTranslucentAlpha});
        break;
    case ActionSheetStyle::BlackOpaque:
        context.fillRect(box, Color::black());
        break;
    case ActionSheetStyle::Automatic:
    case ActionSheetStyle::Default:
        context.fillPath(Path::rect(box), LinearGradient::vertical(box, palette::barTop, palette::barBottom));
        break;
    }
    context.fillHairline(box.origin, box.width(), palette::barHighlight);
}

double ActionSheet::transitionDuration() const
{
    return kTransitionSeconds;
}

void ActionSheet::applyAppearingLook(Rect windowBounds)
{
    // Shown and hidden frames have the same size, so between them place changes only the centre
    // and the sheet slides without resizing.
    place(hiddenFrameIn(windowBounds));
}

void ActionSheet::applyShownLook(Rect windowBounds)
{
    place(shownFrameIn(windowBounds));
}

void ActionSheet::applyDisappearingLook(Rect windowBounds)
{
    place(hiddenFrameIn(windowBounds));
}

std::optional<int> ActionSheet::buttonIndexForKey(Key key) const
{
    // An index of -1 means no cancel button; then Escape, like the other keys, gives no index and
    // keyPressed reports it as not handled.
    if (key == Key::Escape && cancelButtonIndex_ >= 0)
        return cancelButtonIndex_;
    return std::nullopt;
}

} // namespace ui
