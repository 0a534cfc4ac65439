#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"
#include "platform/ui/tables/TableViewEnums.h"

#include <memory>

namespace ui {

class TableView;

// A screen that is a table filling it, with the screen as the table's data source and delegate.
// Each time the screen is about to show, the table is loaded if it never was and the row left
// selected is deselected.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
    ~TableViewController() override;

    TableViewStyle style() const { return style_; }
    // The root view (made on first need, like view()).
    TableView& tableView();
    bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelectionOnViewWillAppear_ = clears; }

    // The table is the root view; subclasses configure it rather than replace it.
    void loadView() final;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(TableView&, int) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

private:
    TableViewStyle style_;
    bool clearsSelectionOnViewWillAppear_ = true;
    // Also after a memory warning gave the view up: something else may still hold the table.
    std::weak_ptr<TableView> table_;
};

} // namespace ui
