/*
 * Finds the grapheme boundaries of a UTF-8 string once, in the constructor, and answers lookups
 * from the resulting byte offsets. The text is decoded and rebuilt as UTF-16 for Qt's finder,
 * while a parallel table turns the finder's positions back into bytes. The lookups are binary
 * searches, so they need the list to be rising.
 */
#include "platform/ui/controls/GraphemeBoundaries.h"

#include "platform/ui/controls/Utf8.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

// The text goes to the finder code point by code point, so that each UTF-16 position maps back to
// the byte offset it came from, malformed bytes included.
GraphemeBoundaries::GraphemeBoundaries(const std::string& text)
{
    const auto points = utf8::codePoints(text);
    QString units;
    units.reserve(qsizetype(points.size()));
    std::vector<std::size_t> byteOffsetOfUnit;
    byteOffsetOfUnit.reserve(points.size() + 1);
    for (const auto& point : points) {
        if (QChar::requiresSurrogates(point.value)) {
            units.append(QChar(QChar::highSurrogate(point.value)));
            units.append(QChar(QChar::lowSurrogate(point.value)));
            // A code point that needs a surrogate pair fills two units, so its offset is entered
            // twice to keep the table in step.
            byteOffsetOfUnit.push_back(point.offset);
        } else {
            units.append(QChar(char16_t(point.value)));
        }
        byteOffsetOfUnit.push_back(point.offset);
    }
    // The finder reports the end of the text too, one past the last unit; this entry maps it.
    byteOffsetOfUnit.push_back(text.size());

    offsets_.push_back(0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, units);
    // "e", a combining acute and "x" start at bytes 0, 1 and 3; the finder stops at units 2 and 3,
    // so the list becomes 0, 3, 4.
    for (qsizetype unit = finder.toNextBoundary(); unit > 0; unit = finder.toNextBoundary())
        offsets_.push_back(byteOffsetOfUnit[std::size_t(unit)]);
    if (offsets_.back() != text.size())
        offsets_.push_back(text.size());
}

bool GraphemeBoundaries::contains(std::size_t offset) const
{
    return std::binary_search(offsets_.begin(), offsets_.end(), offset);
}

std::size_t GraphemeBoundaries::previous(std::size_t offset) const
{
    // lower_bound stops at offset itself if it is a boundary, so the entry before is strictly
    // smaller: in 0, 3, 4 both 2 and 3 give 0.
    auto before = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    return before == offsets_.begin() ? 0 : *(before - 1);
}

std::size_t GraphemeBoundaries::next(std::size_t offset) const
{
    auto after = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
    return after == offsets_.end() ? offsets_.back() : *after;
}

std::size_t GraphemeBoundaries::atOrBefore(std::size_t offset) const
{
    auto after = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
    return *(after - 1); // offsets_ begins with 0, so after is never the first
}

std::size_t GraphemeBoundaries::atOrAfter(std::size_t offset) const
{
    auto at = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    return at == offsets_.end() ? offsets_.back() : *at;
}

} // namespace ui
