/*
 * Makes a table the root view of a screen and sets the screen as its data source and delegate. The
 * view is owned by the base class and only watched here through a weak pointer, so those two links
 * are cut both on destruction and before a new table is made.
 */
#include "platform/ui/controllers/TableViewController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/tables/TableView.h"

namespace ui {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

TableViewController::~TableViewController()
{
    if (auto table = table_.lock()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

TableView& TableViewController::tableView()
{
    // Loads the table if needed, and the base class then owns it, so the lock finds it. This
    // relies on the root view staying the one made by loadView.
    view();
    return *table_.lock();
}

void TableViewController::loadView()
{
    // A table given up earlier and still held somewhere no longer asks this screen.
    if (auto old = table_.lock()) {
        old->setDataSource(nullptr);
        old->setDelegate(nullptr);
    }
    auto table = std::make_shared<TableView>(Screen::mainScreen().bounds(), style_);
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    table_ = table;
    setView(table);
}

void TableViewController::viewWillAppear(bool animated)
{
    auto& table = tableView();
    if (clearsSelectionOnViewWillAppear_) {
        if (auto selected = table.indexPathForSelectedRow())
            table.deselectRowAtIndexPath(*selected, animated);
    }
}

} // namespace ui
