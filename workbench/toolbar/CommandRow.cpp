/*
 * Builds one command at a time into a row: the slot gives the position, the button gets its
 * picture and action, and a measured caption is centred on it. The row needs its final width
 * beforehand, because positions are computed once from its bounds. No state is kept here; the
 * caller gets both views back.
 */
#include "workbench/toolbar/CommandRow.h"

#include "platform/base/Bundle.h"
#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/View.h"

namespace {
constexpr float kCaptionTop = 27;
constexpr float kCaptionFontSize = 11;
} // namespace

float CommandRow::slotX(int slot, float rowWidth)
{
    // At width 320 the gap is (320 - 160) / 6, about 26.7, so slot 1 starts at 26.7 and slot 2 at
    // 85.3. Below 160 the gap turns negative and the buttons overlap.
    float gap = (rowWidth - kSlotCount * kButtonSize) / (kSlotCount + 1);
    return slot * gap + (slot - 1) * kButtonSize;
}

CommandRow::Command CommandRow::addCommand(ui::View& row, int slot, const std::string& pictureName,
                                           const std::string& captionKey, const void* target,
                                           std::function<void()> action)
{
    auto button = std::make_shared<ui::Button>(ui::Rect{{slotX(slot, row.bounds().width()), 0}, {kButtonSize, kButtonSize}});
    setPicture(*button, pictureName);
    button->addTarget(target, [action = std::move(action)](ui::Control&) { action(); }, ui::ControlEventTouchUpInside);
    button->setShowsTouchWhenHighlighted(true);
    row.addSubview(button);

    auto caption = createLabelWithText(base::Bundle::mainBundle().localizedString(captionKey));
    // The label is created at x 0, so only x changes; y keeps the caption's top.
    caption->setCenter({button->center().x, caption->center().y});
    row.addSubview(caption);
    return {button, caption};
}

void CommandRow::setPicture(ui::Button& button, const std::string& pictureName)
{
    button.setImage(media::Image::named(pictureName), ui::ControlStateNormal);
}

std::shared_ptr<ui::Label> CommandRow::createLabelWithText(const std::string& text)
{
    auto font = ui::Font::boldSystemFontOfSize(kCaptionFontSize);
    // Measured with the same font the label gets, so its box matches the text.
    ui::Size size = ui::sizeOfText(text, font);
    auto label = std::make_shared<ui::Label>(ui::Rect{{0, kCaptionTop}, size});
    label->setFont(font);
    label->setText(text);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::white());
    return label;
}
