#pragma once

namespace ui {

// The usual numbering: Black is opaque black, BlackTranslucent lets the content show through.
enum class BarStyle : int {
    Default = 0,
    Black = 1,
    BlackTranslucent = 2,
};

} // namespace ui
