#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// Where the characters a reader sees begin in UTF-8 text: a letter with its combining marks, an
// emoji with its modifiers and joined parts, a flag and "\r\n" are one character each, which the
// caret steps over and deletion removes whole. Offsets are bytes; a byte that begins no UTF-8
// sequence counts as a character of its own.
class GraphemeBoundaries {
public:
    explicit GraphemeBoundaries(const std::string& text);

    // Rising, from 0 to the text's size (both included).
    const std::vector<std::size_t>& offsets() const { return offsets_; }
    bool contains(std::size_t offset) const;
    // The start of the character before offset (0 stays 0); inside a character, its start.
    std::size_t previous(std::size_t offset) const;
    // The end of the character after offset (the end stays the end).
    std::size_t next(std::size_t offset) const;
    // The offset on a boundary, else the start of the character it lies in; clamped to the end.
    std::size_t atOrBefore(std::size_t offset) const;
    // The offset on a boundary, else the end of the character it lies in; clamped to the end.
    std::size_t atOrAfter(std::size_t offset) const;

private:
    std::vector<std::size_t> offsets_;
};

} // namespace ui
