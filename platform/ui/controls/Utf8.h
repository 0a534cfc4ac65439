#pragma once

#include <cstddef>
#include <string>
#include <vector>

// UTF-8 text made safe to edit and read as code points. Whole characters as a reader sees them
// (an accent with its letter, an emoji with its modifiers) are GraphemeBoundaries' business.
namespace ui::utf8 {

// The text with every byte that begins no well-formed sequence replaced by U+FFFD, so that the
// text decodes the same everywhere it goes.
std::string wellFormed(std::string text);

// Each code point with the offset of its first byte; a byte that begins no well-formed sequence
// is a U+FFFD of its own.
struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0; // of its first byte
};
std::vector<CodePoint> codePoints(const std::string& text);

} // namespace ui::utf8
