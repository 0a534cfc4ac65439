/*
 * Feeds a table from a list of row counts and keeps a record of what the table asks and reports. A
 * test sets the public fields to shape titles, heights and cells, lets the table call in, then
 * reads the counters and lists. Nothing here clears those records, so they add up over the
 * object's life.
 */
#pragma once

#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
// Placed in the path's own namespace so that GoogleTest finds it by argument-dependent lookup and
// prints row 2 of section 1 as [1.2].
inline void PrintTo(const IndexPath& path, std::ostream* out)
{
    *out << "[" << path.section << "." << path.row << "]";
}
} // namespace ui

namespace tabletest {

// A table's data source and delegate that counts what it is asked and records what it hears.
// Cells come from the reuse pool when it has one; each row's title reads "section.row".
class RecordingTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // One entry per section, holding its number of rows: {3, 2} is two sections with three rows
    // and two.
    explicit RecordingTableSource(std::vector<int> rows) : rows(std::move(rows)) {}

    int numberOfSectionsInTableView(ui::TableView&) override { return int(rows.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override
    {
        ++rowCountQuestions;
        // The section is not checked, so it must be below the number of entries.
        return rows[std::size_t(section)];
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        asked.push_back(path);
        // Every request is listed in asked, but cellsMade rises only when the pool has no cell, so
        // the difference between them is the number of reuses.
        auto cell = table.dequeueReusableCellWithIdentifier(reuseIdentifier);
        if (!cell) {
            // Made with the same identifier the pool is asked for, so that the cell can be found
            // again later.
            cell = std::make_shared<ui::TableViewCell>(cellStyle, reuseIdentifier);
            ++cellsMade;
        }
        cell->textLabel()->setText(std::to_string(path.section) + "." + std::to_string(path.row));
        // Does not own the cell. After reuse, an earlier row's entry can point to a cell that now
        // shows another row.
        cellFor[path] = cell.get();
        // Runs after the title is set, so it can replace it.
        if (configure)
            configure(*cell, path);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override
    {
        // titles may be shorter than rows: with one title and two sections, the second section has
        // no header title.
        return std::size_t(section) < titles.size() ? std::optional(titles[std::size_t(section)]) : std::nullopt;
    }

    std::optional<float> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        return heights ? heights(path) : std::nullopt;
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        selected.push_back(path);
        // Calls back into the table while it is still reporting the selection; the path has been
        // recorded by then.
        if (deselectAtOnce)
            table.deselectRowAtIndexPath(path, false);
    }
    void didDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override { deselected.push_back(path); }
    void accessoryButtonTappedForRowWithIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        accessoryTaps.push_back(path);
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { ++decelerationsEnded; }

    std::vector<int> rows;
    std::vector<std::string> titles;
    // Left empty, or returning nullopt for a row, it gives the table no height for that row.
    std::function<std::optional<float>(const ui::IndexPath&)> heights;
    std::function<void(ui::TableViewCell&, const ui::IndexPath&)> configure;
    std::string reuseIdentifier = "row";
    ui::TableViewCellStyle cellStyle = ui::TableViewCellStyle::Default;
    bool deselectAtOnce = false;

    int rowCountQuestions = 0;
    int cellsMade = 0;
    std::vector<ui::IndexPath> asked;
    std::map<ui::IndexPath, ui::TableViewCell*> cellFor; // the cell last handed out for each row
    std::vector<ui::IndexPath> selected;
    std::vector<ui::IndexPath> deselected;
    std::vector<ui::IndexPath> accessoryTaps;
    int decelerationsEnded = 0;
};

} // namespace tabletest
