/*
 * Measures, lays out, paints and fades a fixed-width panel holding a title, a message and buttons.
 * heightsWithin is the one source of heights: sizeThatFits uses it with the room the screen
 * allows, and layoutSubviews uses it again with the height the panel was given, so both agree on
 * where the parts go. Changes to text or buttons end in contentsDidChange, which places a shown
 * panel again. ModalPanel drives showing and dismissal and calls the look methods for the start
 * and end states of the animation.
 */
#include "platform/ui/alerts/AlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Path.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMeasurement.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr float kCornerRadius = 12;
constexpr float kSideInset = 12;
constexpr float kContentWidth = AlertView::width - 2 * kSideInset;
constexpr float kTopInset = 16;
constexpr float kTitleToMessage = 8;
constexpr float kTextToButtons = 16;
constexpr float kButtonHeight = 44;
constexpr float kButtonSpacing = 8;
constexpr float kBottomInset = 12;
// Kept free around an alert on a screen too short for all of its message.
constexpr float kScreenMargin = 10;
constexpr float kAppearingScale = 1.1f;
constexpr double kTransitionSeconds = 0.2;

Font titleFont()
{
    return Font::boldSystemFontOfSize(17);
}

Font messageFont()
{
    return Font::systemFontOfSize(15);
}

std::shared_ptr<Label> panelLabel(const std::string& text, Font font)
{
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(palette::panelText);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    return label;
}

float wrappedHeight(const std::string& text, const Font& font, float maximumHeight = 0)
{
    // Empty text has no height, which the callers take as no row and no gap. A maximumHeight of 0
    // means no limit.
    if (text.empty())
        return 0;
    return sizeOfText(text, font, {kContentWidth, maximumHeight}).height;
}

} // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : DelegatingPanel(delegate)
{
    auto titleLabel = panelLabel(title, titleFont());
    auto messageLabel = panelLabel(message, messageFont());
    titleLabel_ = titleLabel.get();
    // A message the screen cannot hold ends in an ellipsis rather than mid-sentence.
    messageLabel->setLineBreakMode(LineBreakMode::TailTruncation);
    messageLabel_ = messageLabel.get();
    addSubview(std::move(titleLabel));
    addSubview(std::move(messageLabel));
    // Cancel is appended directly so that it gets index 0 and is not recorded as
    // firstOtherButtonIndex_, which addButtonWithTitle sets for the others.
    if (cancelButtonTitle)
        cancelButtonIndex_ = appendButton(std::move(*cancelButtonTitle));
    for (auto& other : otherButtonTitles)
        addButtonWithTitle(std::move(other));
    setBounds({{0, 0}, sizeThatFits(Screen::mainScreen().bounds().size)});
}

void AlertView::show()
{
    showOverScreen(Screen::mainScreen().bounds());
}

const std::string& AlertView::title() const
{
    return titleLabel_->text();
}

void AlertView::setTitle(std::string title)
{
    if (title == titleLabel_->text())
        return;
    titleLabel_->setText(std::move(title));
    contentsDidChange();
}

const std::string& AlertView::message() const
{
    return messageLabel_->text();
}

void AlertView::setMessage(std::string message)
{
    if (message == messageLabel_->text())
        return;
    messageLabel_->setText(std::move(message));
    contentsDidChange();
}

int AlertView::addButtonWithTitle(std::string title)
{
    const int index = appendButton(std::move(title));
    if (firstOtherButtonIndex_ < 0)
        firstOtherButtonIndex_ = index;
    contentsDidChange();
    return index;
}

AlertView::Heights AlertView::heightsWithin(float maximumHeight) const
{
    Heights heights;
    heights.title = wrappedHeight(title(), titleFont());
    const int rows = buttonsSideBySide() ? 1 : numberOfButtons();
    // Three stacked buttons take 3 * 44 + 2 * 8 = 148, two share one row of 44, and with none the
    // height is 0 rather than a negative gap.
    heights.buttons = rows > 0 ? rows * kButtonHeight + float(rows - 1) * kButtonSpacing : 0;
    const bool hasMessage = !message().empty();
    const bool hasText = heights.title > 0 || hasMessage;
    float fixed = kTopInset + heights.title + heights.buttons + kBottomInset;
    if (heights.title > 0 && hasMessage)
        fixed += kTitleToMessage;
    if (hasText && rows > 0)
        fixed += kTextToButtons;
    // At this point fixed holds all but the message. With a title 20 high, a message and two
    // buttons it is 16 + 20 + 44 + 12 + 8 + 16 = 116, so a limit of 460 leaves 344. The lower
    // bound of one line also keeps room from reaching 0, which would lift the limit.
    if (hasMessage) {
        // The message keeps at least one line however short the room.
        const float room = maximumHeight > 0 ? std::max(maximumHeight - fixed, messageFont().lineHeight()) : 0;
        heights.message = wrappedHeight(message(), messageFont(), room);
    }
    heights.total = fixed + heights.message;
    return heights;
}

Size AlertView::sizeThatFits(Size screen) const
{
    const float room = screen.height > 0 ? screen.height - 2 * kScreenMargin : 0;
    return {width, heightsWithin(room).total};
}

Rect AlertView::shownFrameIn(Rect windowBounds) const
{
    const Size size = sizeThatFits(windowBounds.size);
    // Whole points, so that the panel's edges and text meet the pixels.
    const float x = std::round(windowBounds.minX() + (windowBounds.width() - size.width) / 2);
    // A window 667 high and an alert 180 high give 243.5, rounded to 244.
    const float y = std::round(windowBounds.minY() + (windowBounds.height() - size.height) / 2);
    return {{x, y}, size};
}

void AlertView::layoutSubviews()
{
    // When the height came from sizeThatFits, taking the fixed parts off again leaves the message
    // the height it was measured at.
    const Heights heights = heightsWithin(bounds().height());
    float y = kTopInset;
    titleLabel_->setFrame({{kSideInset, y}, {kContentWidth, heights.title}});
    titleLabel_->setHidden(heights.title <= 0);
    if (heights.title > 0)
        y += heights.title + (heights.message > 0 ? kTitleToMessage : 0);
    messageLabel_->setFrame({{kSideInset, y}, {kContentWidth, heights.message}});
    messageLabel_->setHidden(heights.message <= 0);
    y += heights.message;
    if (heights.title > 0 || heights.message > 0)
        y += kTextToButtons;
    layoutButtons(y);
}

std::vector<int> AlertView::stackingOrder() const
{
    std::vector<int> order;
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex_)
            order.push_back(index);
    }
    // Cancel has the lowest index but goes to the bottom: with cancel 0 and others 1 and 2 the
    // order is 1, 2, 0.
    if (cancelButtonIndex_ >= 0)
        order.push_back(cancelButtonIndex_);
    return order;
}

void AlertView::layoutButtons(float top)
{
    if (buttonsSideBySide()) {
        // Index order runs left to right, which puts cancel (index 0) on the left.
        const float buttonWidth = (kContentWidth - kButtonSpacing) / 2;
        for (int index = 0; index < 2; ++index) {
            Button& button = *buttonAtIndex(index);
            // Each button is (260 - 8) / 2 = 126 wide, at x 12 and 146; the second ends at 272,
            // which leaves the side inset of 12.
            button.setFrame({{kSideInset + float(index) * (buttonWidth + kButtonSpacing), top}, {buttonWidth, kButtonHeight}});
            giveButtonArt(button, palette::panelButtonTop, palette::panelButtonBottom);
        }
        return;
    }
    float y = top;
    for (int index : stackingOrder()) {
        Button& button = *buttonAtIndex(index);
        button.setFrame({{kSideInset, y}, {kContentWidth, kButtonHeight}});
        giveButtonArt(button, palette::panelButtonTop, palette::panelButtonBottom);
        y += kButtonHeight + kButtonSpacing;
    }
}

void AlertView::draw(GraphicsContext& context)
{
    const Rect box = presentation().bounds;
    context.fillPath(Path::roundedRect(box, kCornerRadius), palette::panel);
    context.strokePath(Path::roundedRect(box.insetBy(0.5f, 0.5f), kCornerRadius - 0.5f), palette::panelDivider, 1);
}

double AlertView::transitionDuration() const
{
    return kTransitionSeconds;
}

void AlertView::applyAppearingLook(Rect)
{
    // The alert starts a tenth too large and fully clear, then shrinks to its size as it fades in.
    // Size and centre are not touched, so the layout appearOver has just done stays valid.
    setTransform(Transform::scale(kAppearingScale, kAppearingScale));
    setAlpha(0);
}

void AlertView::applyShownLook(Rect)
{
    setTransform(Transform::identity());
    setAlpha(1);
}

void AlertView::applyDisappearingLook(Rect)
{
    setAlpha(0);
}

std::optional<int> AlertView::buttonIndexForKey(Key key) const
{
    if (key == Key::Escape && cancelButtonIndex_ >= 0)
        return cancelButtonIndex_;
    if (key != Key::Return)
        return std::nullopt;
    const int last = numberOfButtons() - 1;
    // Cancel is last only when it is alone, as it has index 0; with cancel 0 and one other button,
    // Return gives 1.
    if (last >= 0 && last != cancelButtonIndex_)
        return last;
    if (cancelButtonIndex_ >= 0)
        return cancelButtonIndex_;
    return std::nullopt;
}

} // namespace ui
