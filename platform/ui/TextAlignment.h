#pragma once

namespace ui {

// Where each line of text sits across its box (the usual numbering).
enum class TextAlignment : int {
    Left = 0,
    Center = 1,
    Right = 2,
};

} // namespace ui
