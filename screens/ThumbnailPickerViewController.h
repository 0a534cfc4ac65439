#pragma once

#include "platform/ui/controllers/TableViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class View;
} // namespace ui

// The grid both pickers show: the catalogue's thumbnails three to a row, the count under them, a
// Cancel button that closes the screen. A subclass says how many records there are, how a
// thumbnail looks on its button and what a tap on it reports.
class ThumbnailPickerViewController : public ui::TableViewController {
public:
    static constexpr int kThumbsPerRow = 3;
    static constexpr float kThumbWidth = 100;
    static constexpr float kThumbHeight = 150;
    static constexpr float kFooterHeight = 30;
    // The row view and the footer, which a reused cell gives up first.
    static constexpr int kRowContentTag = -1;

    ~ThumbnailPickerViewController() override;

    float thumbPadding() const { return thumbPadding_; }
    int totalRows() const { return totalRows_; }

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> cellViewWithRow(int row);
    // Closes without a choice.
    void dismiss();
    // Escape is Cancel.
    bool handleKey(ui::Key key) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

protected:
    explicit ThumbnailPickerViewController(const std::string& titleKey,
                                           ui::TableViewStyle style = ui::TableViewStyle::Plain);

    // Applies the row height and the table's look; the subclass calls it once its records are in.
    void configureTable();
    virtual int recordCount() const = 0;
    // With the record count for its %d.
    virtual const char* footerFormat() const = 0;
    virtual void showThumbnail(int index, ui::Button& button) = 0;
    // The button tapped carries the record's index as its tag.
    virtual void selectRecordOfButton(ui::Button& button) = 0;

private:
    std::shared_ptr<ui::View> footerView() const;
    std::shared_ptr<ui::View> slotViewForIndex(int index, int slot);

    float thumbPadding_ = 0;
    int totalRows_ = 0;
};
