#pragma once

#include "platform/ui/controllers/TableViewController.h"
#include "platform/ui/controls/TextViewDelegate.h"

namespace gallery {

// A grouped form in a modal screen: a text view, colour swatches and a segmented control with a
// bar of Cancel and Save, then a section with a progress bar and an activity indicator.
class GalleryFormController : public ui::TableViewController, public ui::TextViewDelegate {
public:
    GalleryFormController();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 2; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    std::optional<float> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

    bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                         const std::string& replacement) override;

private:
    std::shared_ptr<ui::View> accessoryFor(const ui::IndexPath& indexPath);
    std::shared_ptr<ui::View> makeSwatches();
    std::shared_ptr<ui::View> noteText();

    std::shared_ptr<ui::TextView> noteText_;
};

} // namespace gallery
