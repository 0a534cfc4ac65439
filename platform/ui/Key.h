#pragma once

namespace ui {

// Keys that mean something beyond the text they type.
enum class Key { Return, Backspace, Escape };

} // namespace ui
