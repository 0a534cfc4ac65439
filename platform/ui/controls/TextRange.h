#pragma once

#include <cstddef>

namespace ui {

// A stretch of UTF-8 text by byte offsets; a length of 0 is a caret position.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool isEmpty() const { return length == 0; }
    bool operator==(const TextRange&) const = default;
};

} // namespace ui
