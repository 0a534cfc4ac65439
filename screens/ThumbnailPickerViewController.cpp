/*
 * Lays a catalogue's records out as a table whose rows hold up to three thumbnail buttons each,
 * with a last row for the count. The table first asks for the number of rows, which fixes where
 * the footer goes, and then for cells, which are filled afresh on each request, even when reused.
 * Subclasses supply the records' count and looks through virtual calls, and a tap travels back to
 * them through the button's tag. The padding worked out at construction sets both the column
 * positions and the row height.
 */
#include "screens/ThumbnailPickerViewController.h"

#include "common/CommonUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

#include <cstdio>

namespace {

constexpr const char* kCellIdentifier = "Cell";

} // namespace

ThumbnailPickerViewController::ThumbnailPickerViewController(const std::string& titleKey, ui::TableViewStyle style)
    : ui::TableViewController(style)
{
    setTitle(CommonUtils::localized(titleKey));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        CommonUtils::localized("cancel"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { dismiss(); }));
    // Whatever the width, three thumbnails and four equal gaps fill it.
    thumbPadding_ = (CommonUtils::getScreenFrame().size.width - kThumbsPerRow * kThumbWidth) * 0.25f;
}

ThumbnailPickerViewController::~ThumbnailPickerViewController() = default;

// On a screen 320 wide the padding is (320 - 300) / 4 = 5, so rows are 155 high.
void ThumbnailPickerViewController::configureTable()
{
    ui::TableView& table = tableView();
    table.setRowHeight(thumbPadding_ + kThumbHeight);
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table.setAllowsSelection(false);
    table.setShowsHorizontalScrollIndicator(false);
    table.setShowsVerticalScrollIndicator(false);
    table.setBackgroundColor(ui::Color::black());
    setWantsFullScreenLayout(true);
}

int ThumbnailPickerViewController::numberOfRowsInSection(ui::TableView&, int)
{
    int count = recordCount();
    // Rounds up so that a part-filled row counts: 7 records give (7 + 2) / 3 = 3 rows, 4 with the
    // footer. No records leave the footer alone.
    int thumbnailRows = (count + kThumbsPerRow - 1) / kThumbsPerRow;
    totalRows_ = thumbnailRows + 1;
    return totalRows_;
}

std::shared_ptr<ui::TableViewCell> ThumbnailPickerViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // A reused cell still holds the content of its former row, which would show through the new
    // one. The tag is negative so that it can't match a button's, as those count from 0.
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    else if (ui::View* old = cell->contentView()->viewWithTag(kRowContentTag))
        old->removeFromSuperview();

    // Relies on the row count last given to the table: records changed since then would misplace
    // the footer until the table asks again.
    std::shared_ptr<ui::View> content = indexPath.row == totalRows_ - 1 ? footerView() : cellViewWithRow(indexPath.row);
    content->setTag(kRowContentTag);
    cell->contentView()->addSubview(content);
    return cell;
}

std::shared_ptr<ui::View> ThumbnailPickerViewController::footerView() const
{
    char text[64];
    std::snprintf(text, sizeof text, footerFormat(), recordCount());
    auto label = std::make_shared<ui::Label>(
        ui::Rect{{0, 0}, {CommonUtils::getScreenFrame().size.width, kFooterHeight}});
    label->setText(text);
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

std::shared_ptr<ui::View> ThumbnailPickerViewController::cellViewWithRow(int row)
{
    float width = CommonUtils::getScreenFrame().size.width;
    // Half the padding goes above the thumbnails and half stays below, so neighbouring rows end up
    // one full padding apart.
    auto rowView = std::make_shared<ui::View>(ui::Rect{{0, thumbPadding_ * 0.5f}, {width, kThumbHeight}});
    int count = recordCount();
    for (int slot = 0; slot < kThumbsPerRow; ++slot) {
        int index = row * kThumbsPerRow + slot;
        // The last row may be short: with 7 records, row 2 shows index 6 and stops at 7.
        if (index >= count)
            break;
        rowView->addSubview(slotViewForIndex(index, slot));
    }
    return rowView;
}

std::shared_ptr<ui::View> ThumbnailPickerViewController::slotViewForIndex(int index, int slot)
{
    // With a padding of 5 the slots start at 5, 110 and 215, and the last ends at 315 of 320.
    float x = thumbPadding_ + static_cast<float>(slot) * (thumbPadding_ + kThumbWidth);
    auto slotView = std::make_shared<ui::View>(ui::Rect{{x, 0}, {kThumbWidth, kThumbHeight}});
    auto button = std::make_shared<ui::Button>(ui::Rect{{0, 0}, {kThumbWidth, kThumbHeight}});
    // Set before the subclass sees the button, since the tag is what ties a tap to its record.
    button->setTag(index);
    button->addTarget(
        this, [this](ui::Control& control) { selectRecordOfButton(static_cast<ui::Button&>(control)); },
        ui::ControlEventTouchUpInside);
    showThumbnail(index, *button);
    slotView->addSubview(button);
    return slotView;
}

void ThumbnailPickerViewController::dismiss()
{
    dismissModalViewControllerAnimated(true);
}

bool ThumbnailPickerViewController::handleKey(ui::Key key)
{
    if (key != ui::Key::Escape)
        return false;
    dismiss();
    return true;
}

bool ThumbnailPickerViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}
