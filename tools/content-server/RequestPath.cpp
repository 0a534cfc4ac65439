/*
 * Splits paths at their slashes and turns them into decoded segments or a joined key. parse
 * decodes and checks each piece, while keyOf joins the pieces as they stand. Both use one
 * splitter, so extra slashes vanish alike.
 */
#include "RequestPath.h"

#include "PercentDecoding.h"

#include <algorithm>

namespace contentserver {

namespace {

// Calls visit for every non-empty piece of text between slashes, in order.
template <typename Visit>
bool forEachPiece(std::string_view text, Visit visit)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('/', start), text.size());
        if (end > start && !visit(text.substr(start, end - start)))
            return false;
        // For "a//b" start goes 0, 2, 3, 5: the empty piece at 2 is skipped, and 5 is past the
        // size of 4, which ends the loop.
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<RequestPath> RequestPath::parse(std::string_view rawPath)
{
    std::vector<std::string> segments;
    bool readable = forEachPiece(rawPath, [&segments](std::string_view raw) {
        auto segment = PercentDecoding::decode(raw);
        // Checked after decoding, so that "%2e%2e" is refused just as ".." is.
        if (!segment || !staysInsideItsFolder(*segment))
            return false;
        segments.push_back(std::move(*segment));
        return true;
    });
    if (!readable)
        return std::nullopt;
    return RequestPath(std::move(segments));
}

std::string RequestPath::keyOf(std::string_view path)
{
    std::string key;
    forEachPiece(path, [&key](std::string_view piece) {
        if (!key.empty())
            key += '/';
        key += piece;
        return true;
    });
    return key;
}

std::string RequestPath::key() const
{
    std::string key;
    for (const std::string& segment : segments_) {
        if (!key.empty())
            key += '/';
        key += segment;
    }
    return key;
}

bool RequestPath::startsWith(std::initializer_list<std::string_view> leading) const
{
    // std::equal reads as many segments as leading has, so a shorter path must be turned away
    // first.
    if (leading.size() > segments_.size())
        return false;
    return std::equal(leading.begin(), leading.end(), segments_.begin());
}

bool RequestPath::staysInsideItsFolder(std::string_view segment)
{
    if (segment == "." || segment == "..")
        return false;
    // The length 3 is given because a view built from the literal alone would end at its NUL.
    return segment.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace contentserver
