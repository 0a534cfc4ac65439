#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Character steps through UTF-8 text, for editing it a whole character at a time.
namespace ui::utf8 {

// The text with every byte that begins no well-formed sequence replaced by U+FFFD, so that each
// offset between characters is one that the other functions here agree on.
std::string wellFormed(std::string text);

// The functions below expect well-formed text (see wellFormed).

// True at 0, at the end and before the first byte of every character.
bool isBoundary(const std::string& text, std::size_t offset);
// The start of the character that ends at offset (0 stays 0); an offset inside a character
// steps to that character's start.
std::size_t previousBoundary(const std::string& text, std::size_t offset);
// The end of the character that starts at offset (the end stays the end).
std::size_t nextBoundary(const std::string& text, std::size_t offset);
// The offset itself on a boundary, else the start of the character it lies in; clamped to the end.
std::size_t boundaryAtOrBefore(const std::string& text, std::size_t offset);

struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0; // of its first byte
};
std::vector<CodePoint> codePoints(const std::string& text);

} // namespace ui::utf8
