#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LineBreakMode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// One laid-out line: its glyphs with their offsets from the line's start, in points.
struct TextLine {
    std::vector<std::uint32_t> glyphs;
    std::vector<float> offsets;
    // The advance of the line without its trailing spaces.
    float width = 0;
};

// Text broken into lines for a width. Every mode wraps (words, or characters for character
// wrap; a word wider than the line breaks by characters); when lines are dropped by the limit,
// the last one kept takes the rest of the text and is shortened (truncation) or runs on (clip).
// Line breaks in the text end lines; a single-line layout shows them as spaces.
class TextLayout {
public:
    struct Limits {
        float width = 0;    // 0: lines end only at the text's own line breaks
        int maxLines = 0;   // 0: no limit
        LineBreakMode mode = LineBreakMode::WordWrap;
        bool operator==(const Limits&) const = default;
    };

    TextLayout(const std::string& text, const Font& font, Limits limits);

    const std::vector<TextLine>& lines() const { return lines_; }
    const std::shared_ptr<const FontFace>& face() const { return face_; }
    float pointSize() const { return pointSize_; }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    // The widest line by the number of lines times the line height, not rounded.
    Size size() const;

private:
    std::shared_ptr<const FontFace> face_;
    float pointSize_ = 0;
    float lineHeight_ = 0;
    float ascent_ = 0;
    std::vector<TextLine> lines_;
};

} // namespace ui
