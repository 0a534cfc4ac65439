#pragma once

namespace ui {

// Keys that mean something beyond the text they type. Delete removes forwards, Backspace backwards.
enum class Key { Return, Backspace, Escape, Left, Right, Up, Down, Home, End, Delete };

} // namespace ui
