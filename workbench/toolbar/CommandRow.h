#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// The layout both rows of commands share: five 32-point picture buttons at the top of the row,
// separated from each other and from the row's edges by six equal gaps, each with a caption under it.
class CommandRow {
public:
    CommandRow() = delete;

    static constexpr int kSlotCount = 5;
    static constexpr float kButtonSize = 32;

    // Left edge of slot 1 to 5 in a row of the given width.
    static float slotX(int slot, float rowWidth);

    struct Command {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::Label> caption;
    };
    // Adds the slot's button with its picture and action, then its caption with the localized text.
    static Command addCommand(ui::View& row, int slot, const std::string& pictureName,
                              const std::string& captionKey, const void* target, std::function<void()> action);

    static void setPicture(ui::Button& button, const std::string& pictureName);
    static std::shared_ptr<ui::Label> createLabelWithText(const std::string& text);
};
