#pragma once

#include "platform/ui/tables/IndexPath.h"
#include "platform/ui/tables/TableViewEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// Where a table's section headers and rows lie from top to bottom, in content coordinates, worked
// out once from what the table loaded. Across, the table places them itself.
class TableViewLayout {
public:
    // A plain table's header bar.
    static constexpr float kPlainHeaderHeight = 22;
    // A grouped table: the gap above the first block, between blocks and below the last one, and
    // the band a header title takes above its block.
    static constexpr float kGroupedSectionGap = 10;
    static constexpr float kGroupedHeaderHeight = 36;

    struct SectionContent {
        std::string title; // empty: no header
        std::vector<float> rowHeights;
    };
    struct Span {
        float top = 0;
        float bottom = 0;
        float height() const { return bottom - top; }
        bool operator==(const Span&) const = default;
    };

    TableViewLayout() = default;
    TableViewLayout(TableViewStyle style, const std::vector<SectionContent>& sections);

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    bool containsRow(const IndexPath& indexPath) const;
    float contentHeight() const { return contentHeight_; }

    // Empty spans at 0 for what does not exist.
    Span rowSpan(const IndexPath& indexPath) const;
    Span headerSpan(int section) const;
    // From the top of the first row to the bottom of the last one.
    Span rowsSpan(int section) const;
    const std::string& headerTitle(int section) const;

    std::optional<IndexPath> rowAt(float y) const;
    // The rows that reach into the band between top and bottom, in order.
    std::vector<IndexPath> rowsBetween(float top, float bottom) const;

private:
    struct Section {
        std::string title;
        Span header;
        std::vector<float> rowTops; // one more than the rows: the last is the bottom of the last row
    };

    bool containsSection(int section) const { return section >= 0 && section < numberOfSections(); }
    static float stackPlainSection(Section& section, const SectionContent& content, float y);
    static float stackGroupedSection(Section& section, const SectionContent& content, float y);
    static float stackRows(Section& section, const std::vector<float>& heights, float y);

    std::vector<Section> sections_;
    float contentHeight_ = 0;
};

} // namespace ui
