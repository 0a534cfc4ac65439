#pragma once

#include "platform/ui/controllers/TableViewController.h"

namespace gallery {

// A plain list in a modal screen: sections of subtitle rows, each with a download button, a
// progress bar or a check mark, under a bar with Done.
class GalleryListController : public ui::TableViewController {
public:
    GalleryListController();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
};

} // namespace gallery
