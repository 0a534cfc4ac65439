#pragma once

namespace ui {

// The usual numbering.
enum class ActionSheetStyle : int {
    Automatic = -1,
    Default = 0,
    BlackTranslucent = 2,
    BlackOpaque = 1,
};

} // namespace ui
