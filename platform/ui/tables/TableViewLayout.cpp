/*
 * Stacks the sections downwards from 0 in the constructor and answers later questions from the
 * stored positions. Each section keeps its header span and its row tops with one closing entry, so
 * row i lies between entries i and i + 1. The stack functions take the running y and return the
 * bottom they reached, where the next section starts. rowAt and rowsBetween use binary search,
 * which needs tops that never decrease.
 */
#include "platform/ui/tables/TableViewLayout.h"

#include <algorithm>

namespace ui {

TableViewLayout::TableViewLayout(TableViewStyle style, const std::vector<SectionContent>& sections)
{
    float y = 0;
    sections_.reserve(sections.size());
    for (const auto& content : sections) {
        Section section;
        section.title = content.title;
        y = style == TableViewStyle::Grouped ? stackGroupedSection(section, content, y)
                                             : stackPlainSection(section, content, y);
        sections_.push_back(std::move(section));
    }
    // A grouped table with one titled section of two rows of 44 has its header from 10 to 46, its
    // rows down to 134 and a height of 144. When no section added anything, y is still 0 and the
    // closing gap is left out.
    if (style == TableViewStyle::Grouped && y > 0)
        y += kGroupedSectionGap;
    contentHeight_ = y;
}

float TableViewLayout::stackPlainSection(Section& section, const SectionContent& content, float y)
{
    float headerHeight = content.title.empty() ? 0 : kPlainHeaderHeight;
    section.header = {y, y + headerHeight};
    return stackRows(section, content.rowHeights, y + headerHeight);
}

// An empty section without a title adds nothing, so that it never doubles a gap.
float TableViewLayout::stackGroupedSection(Section& section, const SectionContent& content, float y)
{
    if (content.rowHeights.empty() && content.title.empty()) {
        section.header = {y, y};
        // Still stores one top, so that front() and back() are valid for a section without rows.
        return stackRows(section, {}, y);
    }
    y += kGroupedSectionGap;
    float headerHeight = content.title.empty() ? 0 : kGroupedHeaderHeight;
    section.header = {y, y + headerHeight};
    return stackRows(section, content.rowHeights, y + headerHeight);
}

float TableViewLayout::stackRows(Section& section, const std::vector<float>& heights, float y)
{
    section.rowTops.reserve(heights.size() + 1);
    section.rowTops.push_back(y);
    for (float height : heights) {
        // A negative height counts as 0, which keeps the tops in ascending order for the searches.
        y += std::max(0.0f, height);
        section.rowTops.push_back(y);
    }
    return y;
}

int TableViewLayout::numberOfRowsInSection(int section) const
{
    return containsSection(section) ? int(sections_[std::size_t(section)].rowTops.size()) - 1 : 0;
}

bool TableViewLayout::containsRow(const IndexPath& indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

TableViewLayout::Span TableViewLayout::rowSpan(const IndexPath& indexPath) const
{
    if (!containsRow(indexPath))
        return {};
    const auto& tops = sections_[std::size_t(indexPath.section)].rowTops;
    return {tops[std::size_t(indexPath.row)], tops[std::size_t(indexPath.row) + 1]};
}

TableViewLayout::Span TableViewLayout::headerSpan(int section) const
{
    return containsSection(section) ? sections_[std::size_t(section)].header : Span{};
}

TableViewLayout::Span TableViewLayout::rowsSpan(int section) const
{
    if (!containsSection(section))
        return {};
    const auto& tops = sections_[std::size_t(section)].rowTops;
    return {tops.front(), tops.back()};
}

const std::string& TableViewLayout::headerTitle(int section) const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    return containsSection(section) ? sections_[std::size_t(section)].title : none;
}

std::optional<IndexPath> TableViewLayout::rowAt(float y) const
{
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& tops = sections_[std::size_t(s)].rowTops;
        // Headers, gaps and sections without rows match nothing. A y on the edge shared by two
        // rows belongs to the lower one.
        if (y < tops.front() || y >= tops.back())
            continue;
        // The last top at or above y starts the row y lies in.
        auto after = std::upper_bound(tops.begin(), tops.end(), y);
        // With tops 0, 44, 44, 88 and y at 44, after is entry 3, so the answer is row 2 and the
        // row without height is passed over.
        return IndexPath{s, int(after - tops.begin()) - 1};
    }
    return std::nullopt;
}

std::vector<IndexPath> TableViewLayout::rowsBetween(float top, float bottom) const
{
    std::vector<IndexPath> rows;
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& tops = sections_[std::size_t(s)].rowTops;
        if (tops.size() < 2 || tops.back() <= top || tops.front() >= bottom)
            continue;
        // Row i reaches into the band when its bottom lies below top and its top above bottom.
        auto first = std::upper_bound(tops.begin() + 1, tops.end(), top) - (tops.begin() + 1);
        // With tops 0, 44, 88, 132 and a band from 44 to 100, first is 1 and end is 3: row 0
        // merely touches the band and stays out.
        auto end = std::lower_bound(tops.begin(), tops.end() - 1, bottom) - tops.begin();
        for (auto row = first; row < end; ++row)
            rows.push_back({s, int(row)});
    }
    return rows;
}

} // namespace ui
