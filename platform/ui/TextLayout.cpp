#include "platform/ui/TextLayout.h"

#include "platform/ui/FontFace.h"
#include "platform/ui/FontFaceBackend.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

constexpr char32_t kEllipsis = 0x2026;
// A width that was measured and rounded up must fit again, whatever the float sums say.
constexpr float kFitTolerance = 0.01f;

bool isLineBreak(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// The text as code points with what layout needs to know about each.
struct CodePoints {
    std::vector<std::uint32_t> glyphs;
    std::vector<float> advances;     // points, kerned towards the next one
    std::vector<bool> drawn;         // false for line breaks and control characters
    std::vector<bool> spaces;
    std::vector<bool> lineBreaks;
    std::vector<bool> wordStarts;    // a line may begin here (between words)
    std::vector<bool> clusterStarts; // a line may begin here (between characters)

    std::size_t size() const { return glyphs.size(); }
};

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Shows line breaks as spaces (for runs on one line) and control characters as nothing; a
// CR LF pair is one break.
QString displayedForm(const std::u32string& points, std::vector<bool>& drawn, std::vector<bool>& breaks)
{
    std::u32string shown = points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        char32_t c = points[i];
        bool crBeforeLf = c == '\r' && i + 1 < points.size() && points[i + 1] == '\n';
        breaks[i] = isLineBreak(c) && !crBeforeLf;
        drawn[i] = !crBeforeLf && !breaks[i] && (c == '\t' || c >= 0x20) && c != 0x7f;
        if (breaks[i] || c == '\t')
            shown[i] = ' ';
        else if (!drawn[i])
            shown[i] = 0x200b;
    }
    return QString::fromStdU32String(shown);
}

// Boundaries of the finder's kind, by code point index.
std::vector<bool> boundaries(QTextBoundaryFinder::BoundaryType type, const QString& text, std::size_t count)
{
    std::vector<bool> starts(count + 1, false);
    QTextBoundaryFinder finder(type, text);
    std::size_t codePoint = 0;
    qsizetype unit = 0;
    for (qsizetype position = finder.toNextBoundary(); position != -1; position = finder.toNextBoundary()) {
        while (unit < position && codePoint < count) {
            unit += text.at(unit).isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
            ++codePoint;
        }
        starts[codePoint] = true;
    }
    return starts;
}

CodePoints analysed(const std::string& text, const FontFace& face, float pointSize)
{
    const std::u32string points = QString::fromStdString(text).toStdU32String();
    CodePoints result;
    result.drawn.assign(points.size(), false);
    result.lineBreaks.assign(points.size(), false);
    const QString shown = displayedForm(points, result.drawn, result.lineBreaks);
    result.glyphs = face.backend().glyphsForText(shown);
    result.glyphs.resize(points.size(), 0);
    result.advances = face.backend().kernedAdvances(result.glyphs);
    result.spaces.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        result.advances[i] = result.drawn[i] || result.lineBreaks[i] ? result.advances[i] * pointSize : 0;
        result.spaces[i] = result.lineBreaks[i] || QChar::isSpace(points[i]);
    }
    result.wordStarts = boundaries(QTextBoundaryFinder::Line, shown, points.size());
    result.clusterStarts = boundaries(QTextBoundaryFinder::Grapheme, shown, points.size());
    return result;
}

float inkWidth(const CodePoints& text, Span span)
{
    std::size_t end = span.end;
    while (end > span.begin && text.spaces[end - 1])
        --end;
    float width = 0;
    for (std::size_t i = span.begin; i < end; ++i)
        width += text.advances[i];
    return width;
}

// The last place at or before index where a character starts, after begin; else the first
// after index, so a line holds at least one character.
std::size_t characterBreak(const CodePoints& text, std::size_t index, std::size_t begin)
{
    for (std::size_t i = index; i > begin; --i) {
        if (text.clusterStarts[i])
            return i;
    }
    std::size_t next = index + 1;
    while (next < text.size() && !text.clusterStarts[next])
        ++next;
    return next;
}

std::size_t skipSpaces(const CodePoints& text, std::size_t index)
{
    while (index < text.size() && text.spaces[index] && !text.lineBreaks[index])
        ++index;
    return index;
}

// Greedy filling: a line ends at the text's line breaks, else before the first character that
// would pass the width, at the last word start (or character start) before it.
std::vector<Span> wrapped(const CodePoints& text, float width, LineBreakMode mode)
{
    const auto& allowed = mode == LineBreakMode::CharacterWrap ? text.clusterStarts : text.wordStarts;
    std::vector<Span> spans;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t lastBreak = 0;
        float advance = 0;
        std::size_t i = begin;
        std::size_t next = text.size();
        for (; i < text.size(); ++i) {
            if (text.lineBreaks[i]) {
                next = i + 1;
                break;
            }
            if (i > begin && allowed[i])
                lastBreak = i;
            advance += text.advances[i];
            if (width > 0 && i > begin && !text.spaces[i] && advance > width + kFitTolerance) {
                i = lastBreak > begin ? lastBreak : characterBreak(text, i, begin);
                next = skipSpaces(text, i);
                break;
            }
        }
        spans.push_back({begin, std::min(i, text.size())});
        begin = next;
    }
    return spans;
}

// Code points of a line being assembled, with the ellipsis as a glyph of its own.
struct Piece {
    std::vector<std::uint32_t> glyphs;
    std::vector<float> advances;
    std::vector<bool> spaces;

    void append(const CodePoints& text, Span span)
    {
        for (std::size_t i = span.begin; i < span.end; ++i) {
            if (!text.drawn[i] && !text.lineBreaks[i])
                continue;
            glyphs.push_back(text.glyphs[i]);
            advances.push_back(text.advances[i]);
            spaces.push_back(text.spaces[i]);
        }
    }
    void append(std::uint32_t glyph, float advance)
    {
        glyphs.push_back(glyph);
        advances.push_back(advance);
        spaces.push_back(false);
    }
};

TextLine lineOf(const Piece& piece)
{
    TextLine line;
    float x = 0;
    std::size_t inkEnd = 0;
    for (std::size_t i = 0; i < piece.glyphs.size(); ++i) {
        line.glyphs.push_back(piece.glyphs[i]);
        line.offsets.push_back(x);
        x += piece.advances[i];
        if (!piece.spaces[i]) {
            inkEnd = i + 1;
            line.width = x;
        }
    }
    line.glyphs.resize(inkEnd);
    line.offsets.resize(inkEnd);
    return line;
}

Span trimmed(const CodePoints& text, Span span)
{
    while (span.begin < span.end && text.spaces[span.begin])
        ++span.begin;
    while (span.end > span.begin && text.spaces[span.end - 1])
        --span.end;
    return span;
}

// The longest run of whole characters from the span's start whose ink fits the width.
std::size_t fittingPrefixEnd(const CodePoints& text, Span span, float width)
{
    std::size_t best = span.begin;
    for (std::size_t i = span.begin + 1; i <= span.end; ++i) {
        if (i < span.end && !text.clusterStarts[i])
            continue;
        if (inkWidth(text, {span.begin, i}) > width + kFitTolerance)
            break;
        best = i;
    }
    return best;
}

// The longest run of whole characters up to the span's end that fits the width.
std::size_t fittingSuffixBegin(const CodePoints& text, Span span, float width)
{
    std::size_t best = span.end;
    for (std::size_t i = span.end; i-- > span.begin;) {
        if (!text.clusterStarts[i])
            continue;
        if (inkWidth(text, trimmed(text, {i, span.end})) > width + kFitTolerance)
            break;
        best = i;
    }
    return best;
}

TextLine truncated(const CodePoints& text, Span rest, float width, LineBreakMode mode, const FontFace& face,
                   float pointSize)
{
    Piece piece;
    if (width <= 0 || inkWidth(text, rest) <= width + kFitTolerance) {
        piece.append(text, rest);
        return lineOf(piece);
    }
    // Clipping keeps the whole characters that fit.
    if (mode == LineBreakMode::Clip) {
        piece.append(text, {rest.begin, fittingPrefixEnd(text, rest, width)});
        return lineOf(piece);
    }
    const auto ellipsisGlyphs = face.backend().glyphsForText(QString::fromUcs4(&kEllipsis, 1));
    if (ellipsisGlyphs.empty())
        return {};
    const std::uint32_t ellipsis = ellipsisGlyphs.front();
    const float ellipsisWidth = face.backend().kernedAdvances(ellipsisGlyphs).front() * pointSize;
    if (ellipsisWidth > width + kFitTolerance)
        return {};
    const float room = width - ellipsisWidth;
    if (mode == LineBreakMode::HeadTruncation) {
        piece.append(ellipsis, ellipsisWidth);
        piece.append(text, trimmed(text, {fittingSuffixBegin(text, rest, room), rest.end}));
    } else if (mode == LineBreakMode::MiddleTruncation) {
        Span head = trimmed(text, {rest.begin, fittingPrefixEnd(text, rest, room / 2)});
        float tailRoom = room - inkWidth(text, head);
        piece.append(text, head);
        piece.append(ellipsis, ellipsisWidth);
        piece.append(text, trimmed(text, {fittingSuffixBegin(text, {head.end, rest.end}, tailRoom), rest.end}));
    } else {
        piece.append(text, trimmed(text, {rest.begin, fittingPrefixEnd(text, rest, room)}));
        piece.append(ellipsis, ellipsisWidth);
    }
    return lineOf(piece);
}

} // namespace

TextLayout::TextLayout(const std::string& text, const Font& font, Limits limits)
    : face_(font.face()), pointSize_(font.pointSize())
{
    if (!face_ || text.empty() || pointSize_ <= 0)
        return;
    lineHeight_ = face_->lineHeight() * pointSize_;
    ascent_ = face_->ascent() * pointSize_;
    const CodePoints points = analysed(text, *face_, pointSize_);
    std::vector<Span> spans = wrapped(points, limits.width, limits.mode);
    const bool dropsLines = limits.maxLines > 0 && spans.size() > std::size_t(limits.maxLines);
    if (dropsLines)
        spans.resize(std::size_t(limits.maxLines));
    const bool lastTakesRest = dropsLines && limits.mode != LineBreakMode::WordWrap
                            && limits.mode != LineBreakMode::CharacterWrap;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (lastTakesRest && i + 1 == spans.size()) {
            Span rest = trimmed(points, {spans[i].begin, points.size()});
            lines_.push_back(truncated(points, rest, limits.width, limits.mode, *face_, pointSize_));
            break;
        }
        Piece piece;
        piece.append(points, spans[i]);
        lines_.push_back(lineOf(piece));
    }
}

Size TextLayout::size() const
{
    float widest = 0;
    for (const auto& line : lines_)
        widest = std::max(widest, line.width);
    return {widest, lineHeight_ * float(lines_.size())};
}

} // namespace ui
