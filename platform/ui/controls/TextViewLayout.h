#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/controls/TextRange.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// Where each caret position of a text lies once the text is wrapped in a width. The lines are the
// ones TextLayout makes for drawing, so the caret meets the drawn glyphs; a text that is empty or
// ends in a line break has one more, empty line for the caret after it. Positions are byte offsets
// where characters begin as GraphemeBoundaries finds them (a "\r\n" is one); coordinates have
// (0, 0) at the first line's top left.
class TextViewLayout {
public:
    TextViewLayout(const std::string& text, const Font& font, float width, TextAlignment alignment);

    float width() const { return width_; }
    float lineHeight() const { return lineHeight_; }
    // At least one.
    std::size_t lineCount() const { return lines_.size(); }
    // Every line, the caret's last empty one included.
    float height() const { return lineHeight_ * float(lines_.size()); }
    // The lines the text draws (without the caret's empty last line).
    float drawnHeight() const { return drawnHeight_; }

    // A position where a line wraps belongs to the line it starts.
    std::size_t lineContaining(std::size_t offset) const;
    std::size_t lineStart(std::size_t line) const;
    // The last position on the line: before its line break, or after its last character.
    std::size_t lineEnd(std::size_t line) const;
    // The caret's x and its line's top.
    Point caretPosition(std::size_t offset) const;
    std::size_t offsetOnLine(std::size_t line, float x) const;
    std::size_t offsetNearest(Point point) const;
    // One rectangle for each line the range covers, a line high.
    std::vector<Rect> rectsForRange(TextRange range) const;

    // A caret position on a line.
    struct Stop {
        std::size_t offset = 0;
        float x = 0;
    };
    struct Line {
        std::vector<Stop> stops; // never empty, offsets rising
    };

private:
    const Stop& stopAt(std::size_t offset) const;
    float lineTop(std::size_t line) const { return lineHeight_ * float(line); }

    float width_;
    float lineHeight_ = 0;
    float drawnHeight_ = 0;
    std::vector<Line> lines_;
};

} // namespace ui
