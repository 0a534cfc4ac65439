#pragma once

namespace ui {

// A shortcut: a letter pressed with the command modifier (Ctrl on the desktop). Screens take the
// ones they offer; the letter is lower case whatever the Shift key said.
struct KeyCommand {
    char32_t letter = 0;

    static KeyCommand withCommand(char32_t letter) { return KeyCommand{letter}; }
    bool operator==(const KeyCommand&) const = default;
};

} // namespace ui
