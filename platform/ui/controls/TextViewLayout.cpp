/*
 * Turns a wrapped text into lines of caret stops, each a byte offset with an x, and answers caret,
 * hit-test and selection questions from them. The constructor lays the text out once with
 * TextLayout, then a LineWalk steps through the code points beside the laid-out glyphs. The walk's
 * position carries over from line to line, so the lines must be added in order, and finishedLines
 * comes last because it hands the result away. The queries then just read lines_. They use front()
 * and back() unchecked, which rests on there being at least one line and at least one stop in
 * each.
 */
#include "platform/ui/controls/TextViewLayout.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/controls/GraphemeBoundaries.h"
#include "platform/ui/controls/Utf8.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

using CodePoints = std::vector<utf8::CodePoint>;

// The same reading of the text as TextLayout's: which characters end a line, which it draws
// (one glyph each) and which count as spaces that a line's end drops.
bool endsLine(const CodePoints& points, std::size_t index)
{
    const char32_t c = points[index].value;
    // In "a\r\nb" the '\r' does not end the line but the '\n' after it does, so the pair makes one
    // break. A '\r' on its own ends the line itself.
    if (c == '\r')
        return index + 1 >= points.size() || points[index + 1].value != '\n';
    return c == '\n' || c == 0x2028 || c == 0x2029;
}

bool isDrawn(const CodePoints& points, std::size_t index)
{
    const char32_t c = points[index].value;
    // LineWalk counts glyphs by this test. If it disagreed with TextLayout about one character,
    // the later stops on that line would take their x from the wrong glyph.
    return !endsLine(points, index) && (c == '\t' || c >= 0x20) && c != 0x7f && c != '\r';
}

bool isInk(const CodePoints& points, std::size_t index)
{
    return isDrawn(points, index) && !QChar::isSpace(points[index].value);
}

// Trailing spaces are not part of a laid-out line; the caret steps over them by a space's width.
float spaceAdvance(const Font& font)
{
    // A space alone would be dropped as trailing, so an x follows it; the x's offset is then the
    // width of the space. Without two glyph offsets to read, the advance is 0.
    const TextLayout probe(" x", font, {});
    if (probe.lines().empty() || probe.lines().front().offsets.size() < 2)
        return 0;
    return probe.lines().front().offsets[1];
}

float alignedStart(TextAlignment alignment, float boxWidth, float lineWidth)
{
    switch (alignment) {
    // With a box of 100 and a line of 60, centring starts at 20 and right alignment at 40. A line
    // wider than the box gives a negative start, which LineWalk clamps.
    case TextAlignment::Center: return (boxWidth - lineWidth) / 2;
    case TextAlignment::Right: return boxWidth - lineWidth;
    case TextAlignment::Left: break;
    }
    return 0;
}

// For each code point, whether a character (as the reader sees it) begins there.
std::vector<bool> characterStarts(const std::string& text, const CodePoints& points)
{
    const GraphemeBoundaries boundaries(text);
    std::vector<bool> starts(points.size(), false);
    auto boundary = boundaries.offsets().begin();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Both lists rise, so one pass is enough. The loop has no end test and needs a boundary at
        // or after each code point's offset. For "e", a combining acute and "x", the code points
        // start at 0, 1 and 3 and the boundaries are 0 and 3, giving true, false, true.
        while (*boundary < points[i].offset)
            ++boundary;
        starts[i] = *boundary == points[i].offset;
    }
    return starts;
}

// Walks the code points along the laid-out lines (a glyph for each drawn one), giving each caret
// position its line and x. Caret positions are only where characters begin, so the caret never
// stands inside a letter with its accent, an emoji or "\r\n".
class LineWalk {
public:
    LineWalk(const std::string& text, float width, TextAlignment alignment, float space)
        : points_(utf8::codePoints(text)), starts_(characterStarts(text, points_)), textSize_(text.size()),
          width_(width), alignment_(alignment), space_(space)
    {
    }

    void addLaidOutLine(const TextLine& laid, bool isLast)
    {
        TextViewLayout::Line line;
        const float start = alignedStart(alignment_, width_, laid.width);
        std::size_t glyph = 0;
        // First the characters that have glyphs. One that is not drawn gets its stop at the next
        // glyph's x and uses up no glyph.
        while (position_ < points_.size() && glyph < laid.glyphs.size() && !endsLine(points_, position_)) {
            const float x = glyph < laid.offsets.size() ? laid.offsets[glyph] : laid.width;
            add(line, start + x);
            if (isDrawn(points_, position_))
                ++glyph;
            ++position_;
        }
        endedByBreak_ = false;
        float x = start + laid.width;
        // Then what the layout left off the line's end. If "ab  cd" wraps after an "ab" 20 wide
        // with spaces of 5, the two spaces get stops at 20 and 25, and "c" stops the loop to begin
        // the next line.
        while (position_ < points_.size()) {
            if (endsLine(points_, position_)) {
                add(line, x);
                ++position_;
                endedByBreak_ = true;
                break;
            }
            // The last line has no successor to leave ink to, so there the walk goes on to a break
            // or the end of the text.
            if (!isLast && isInk(points_, position_))
                break; // the next line starts here
            const bool drawn = isDrawn(points_, position_);
            add(line, x);
            if (drawn)
                x += space_;
            ++position_;
        }
        // The caret's place after the last character. After a final break it belongs to the extra
        // line that finishedLines adds instead.
        if (position_ == points_.size() && !endedByBreak_ && isLast)
            line.stops.push_back({textSize_, clamped(x)});
        finish(std::move(line));
    }

    // The empty line after a final line break (or of an empty text), and whatever TextLayout
    // did not lay out (no font), one line for each line break.
    std::vector<TextViewLayout::Line> finishedLines()
    {
        // For "a\n" the laid-out line takes both characters, and endedByBreak_ sends this loop
        // round once more for a line whose one stop is offset 2. An empty text gets in through
        // lines_ being empty.
        while (position_ < points_.size() || endedByBreak_ || lines_.empty()) {
            TextViewLayout::Line line;
            const float start = alignedStart(alignment_, width_, 0);
            // Cleared before the inner loop, or a final break would keep the outer loop going
            // without end.
            endedByBreak_ = false;
            while (position_ < points_.size() && !endedByBreak_) {
                endedByBreak_ = endsLine(points_, position_);
                add(line, start);
                ++position_;
            }
            if (!endedByBreak_)
                line.stops.push_back({textSize_, start});
            finish(std::move(line));
        }
        return std::move(lines_);
    }

private:
    // Trailing spaces can run past the box; their stops then gather at its edge. The constructor
    // keeps width_ at 1 or more, so the limits are in order.
    float clamped(float x) const { return std::clamp(x, 0.0f, width_); }
    void add(TextViewLayout::Line& line, float x)
    {
        // The '\n' of a "\r\n" begins no character and so gets no stop, which leaves the line's
        // last stop before the '\r'.
        if (starts_[position_])
            line.stops.push_back({points_[position_].offset, clamped(x)});
    }

    void finish(TextViewLayout::Line line)
    {
        // Keeps the promise that a line has a stop, even when none of its code points begins a
        // character.
        if (line.stops.empty())
            line.stops.push_back({position_ < points_.size() ? points_[position_].offset : textSize_, 0});
        lines_.push_back(std::move(line));
    }

    // Must be declared before starts_, which is built from it in the initializer list.
    CodePoints points_;
    std::vector<bool> starts_;
    std::size_t textSize_;
    float width_;
    TextAlignment alignment_;
    float space_;
    // The first code point not yet given to a line.
    std::size_t position_ = 0;
    bool endedByBreak_ = false;
    std::vector<TextViewLayout::Line> lines_;
};

} // namespace

TextViewLayout::TextViewLayout(const std::string& text, const Font& font, float width, TextAlignment alignment)
    : width_(std::max(width, 1.0f)), lineHeight_(font.lineHeight())
{
    const TextLayout laid(text, font, {width_, 0, LineBreakMode::WordWrap});
    drawnHeight_ = laid.size().height;
    LineWalk walk(text, width_, alignment, spaceAdvance(font));
    for (std::size_t i = 0; i < laid.lines().size(); ++i)
        walk.addLaidOutLine(laid.lines()[i], i + 1 == laid.lines().size());
    lines_ = walk.finishedLines();
}

std::size_t TextViewLayout::lineContaining(std::size_t offset) const
{
    auto after = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                  [](std::size_t value, const Line& line) { return value < line.stops.front().offset; });
    return after == lines_.begin() ? 0 : std::size_t(after - lines_.begin()) - 1;
}

std::size_t TextViewLayout::lineStart(std::size_t line) const
{
    return lines_[std::min(line, lines_.size() - 1)].stops.front().offset;
}

std::size_t TextViewLayout::lineEnd(std::size_t line) const
{
    return lines_[std::min(line, lines_.size() - 1)].stops.back().offset;
}

// An offset inside a character resolves to the stop before it, normally that character's start.
const TextViewLayout::Stop& TextViewLayout::stopAt(std::size_t offset) const
{
    const auto& stops = lines_[lineContaining(offset)].stops;
    auto after = std::upper_bound(stops.begin(), stops.end(), offset,
                                  [](std::size_t value, const Stop& stop) { return value < stop.offset; });
    return after == stops.begin() ? stops.front() : *(after - 1);
}

Point TextViewLayout::caretPosition(std::size_t offset) const
{
    return {stopAt(offset).x, lineTop(lineContaining(offset))};
}

std::size_t TextViewLayout::offsetOnLine(std::size_t line, float x) const
{
    const auto& stops = lines_[std::min(line, lines_.size() - 1)].stops;
    // On a tie the earlier stop wins: between stops at 0 and 10, an x of 5 gives the one at 0.
    auto nearest = std::min_element(stops.begin(), stops.end(), [x](const Stop& a, const Stop& b) {
        return std::abs(a.x - x) < std::abs(b.x - x);
    });
    return nearest->offset;
}

std::size_t TextViewLayout::offsetNearest(Point point) const
{
    const float row = lineHeight_ > 0 ? std::floor(point.y / lineHeight_) : 0;
    const float lastRow = float(lines_.size() - 1);
    return offsetOnLine(std::size_t(std::clamp(row, 0.0f, lastRow)), point.x);
}

std::vector<Rect> TextViewLayout::rectsForRange(TextRange range) const
{
    std::vector<Rect> rects;
    const std::size_t first = lineContaining(range.location);
    const std::size_t last = lineContaining(range.end());
    for (std::size_t line = first; line <= last; ++line) {
        // The first and last lines are cut at the range's ends, and lines between run from their
        // first stop to their last. An empty range, an empty line, or a range ending just where a
        // line starts adds no rectangle there, as left equals right.
        const float left = line == first ? stopAt(range.location).x : lines_[line].stops.front().x;
        const float right = line == last ? stopAt(range.end()).x : lines_[line].stops.back().x;
        if (right > left)
            rects.push_back({{left, lineTop(line)}, {right - left, lineHeight_}});
    }
    return rects;
}

} // namespace ui
