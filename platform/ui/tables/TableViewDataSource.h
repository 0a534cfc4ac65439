#pragma once

#include "platform/ui/tables/IndexPath.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableView;
class TableViewCell;

// What a table shows. The table asks for the numbers and titles when it loads (reloadData) and
// for a cell whenever a row comes into view; a cell it no longer shows goes back to its reuse pool.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Usually one taken from dequeueReusableCellWithIdentifier and filled in; null leaves the row empty.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // None or an empty title: no header (a grouped table keeps only the gap between sections).
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int /*section*/) { return std::nullopt; }
};

} // namespace ui
