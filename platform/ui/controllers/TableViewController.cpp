#include "platform/ui/controllers/TableViewController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/tables/TableView.h"

namespace ui {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

TableViewController::~TableViewController()
{
    if (isViewLoaded()) {
        tableView().setDataSource(nullptr);
        tableView().setDelegate(nullptr);
    }
}

TableView& TableViewController::tableView()
{
    return static_cast<TableView&>(*view());
}

void TableViewController::loadView()
{
    auto table = std::make_shared<TableView>(Screen::mainScreen().bounds(), style_);
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    table->setDataSource(this);
    table->setDelegate(this);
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
