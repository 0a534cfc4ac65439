#pragma once

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/tables/IndexPath.h"

#include <optional>

namespace ui {

class TableView;
class TableViewCell;

// Told what happens to a table's rows, and asked about their heights. It is the table's scroll
// view delegate too, so the scrolling callbacks come the usual way. Every callback is optional.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // None: the table's rowHeight. Asked for every row when the table loads.
    virtual std::optional<float> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }

    // Before a tap selects a row: the row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
    {
        return indexPath;
    }
    // After a tap selected the row (its cell already shows the selection).
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    // A tap on another row took the selection from this one.
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}

    // Just before a cell goes into the table for its row, placed and laid out.
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    // The cell's detail disclosure button was tapped (the row is not selected by it).
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
};

} // namespace ui
