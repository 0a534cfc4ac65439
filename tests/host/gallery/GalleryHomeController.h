/*
 * Declares a table controller that is also the delegate of the action sheet it shows. Row
 * selection leads to the private show methods, and two members carry the loading cover from its
 * appearance to its timed removal.
 */
#pragma once

#include "platform/ui/alerts/ActionSheetDelegate.h"
#include "platform/ui/controllers/TableViewController.h"

#include <memory>

namespace base {
class Timer;
}

namespace ui {
class View;
}

namespace gallery {

// The first screen: a grouped table of the toolkit's screens and messages.
class GalleryHomeController : public ui::TableViewController, public ui::ActionSheetDelegate {
public:
    GalleryHomeController();
    ~GalleryHomeController() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

private:
    void present(std::shared_ptr<ui::ViewController> screen);
    void showAlert();
    void showMenu();
    void showLoadingOverlay();

    // Null while no cover is up, which showLoadingOverlay uses as its test for starting one.
    std::shared_ptr<ui::View> loadingCover_;
    // Kept so the destructor can invalidate it. It stays set after firing, until the next cover
    // replaces it.
    std::shared_ptr<base::Timer> loadingTimer_;
};

} // namespace gallery
