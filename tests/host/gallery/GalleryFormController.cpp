/*
 * Shows a note form as a grouped table in which each row is a fixed title with a control as its
 * accessory view. For each cell the table asks for, the title comes from the arrays below and the
 * control from accessoryFor(). The note's text view is kept by the controller and handed out
 * again, while the other controls are made anew on each request and so return to their initial
 * values.
 */
#include "tests/host/gallery/GalleryFormController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

#include <array>

namespace gallery {

namespace {
const std::array<const char*, 3> kNoteRows = {"Text", "Colour", "Size"};
const std::array<const char*, 2> kStatusRows = {"Progress", "Working"};
const std::array<ui::Color, 5> kSwatches = {ui::Color::black(), ui::Color::blue(), ui::Color::green(),
                                            ui::Color::purple(), ui::Color::red()};
constexpr float kSwatchSize = 32;
// Leaves 5 points between swatches; five of them end at 4 * 37 + 32 = 180, the width of the strip
// in makeSwatches().
constexpr float kSwatchStep = 37;
} // namespace

GalleryFormController::GalleryFormController() : ui::TableViewController(ui::TableViewStyle::Grouped)
{
    setTitle("Edit note");
    // Cancel and Save share this action: both just dismiss the form.
    auto close = [this](ui::BarButtonItem&) { dismissModalViewControllerAnimated(true); };
    navigationItem().setLeftBarButtonItem(
        std::make_shared<ui::BarButtonItem>("Cancel", ui::BarButtonItemStyle::Bordered, close));
    navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>("Save", ui::BarButtonItemStyle::Done, close));
}

std::optional<std::string> GalleryFormController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? "Note" : "Status";
}

// The first row is taller to hold the 100-point text view; 50 is enough for the other controls.
std::optional<float> GalleryFormController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return indexPath.section == 0 && indexPath.row == 0 ? 120.0f : 50.0f;
}

std::shared_ptr<ui::TableViewCell> GalleryFormController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath)
{
    // A reused cell may come from a different row, so the title and the accessory are set again
    // every time.
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(13));
    // Both branches make a temporary vector, which the const reference keeps alive to the end of
    // the function.
    const auto& titles = indexPath.section == 0 ? std::vector<const char*>(kNoteRows.begin(), kNoteRows.end())
                                                : std::vector<const char*>(kStatusRows.begin(), kStatusRows.end());
    // The index is not checked, so the table must not be told of more rows than the arrays hold:
    // three in the first section and two in the second.
    cell->textLabel()->setText(titles[std::size_t(indexPath.row)]);
    cell->setAccessoryView(accessoryFor(indexPath));
    return cell;
}

std::shared_ptr<ui::View> GalleryFormController::accessoryFor(const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        switch (indexPath.row) {
        case 0: return noteText();
        case 1: return makeSwatches();
        default: {
            auto sizes = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Small", "Medium", "Big"});
            sizes->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
            sizes->setSelectedSegmentIndex(1);
            return sizes;
        }
        }
    }
    if (indexPath.row == 0) {
        auto progress = std::make_shared<ui::ProgressView>(ui::ProgressViewStyle::Default);
        // Sets the width only; the height stays the one the progress view gave itself.
        progress->setFrame({{0, 0}, {150, progress->frame().height()}});
        progress->setProgress(0.6f);
        return progress;
    }
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    spinner->startAnimating();
    return spinner;
}

// Made once: the row may be asked for again (scrolled away and back) without losing the typing.
std::shared_ptr<ui::View> GalleryFormController::noteText()
{
    if (!noteText_) {
        noteText_ = std::make_shared<ui::TextView>(ui::Rect{{0, 0}, {200, 100}});
        noteText_->setFont(ui::Font::systemFontOfSize(14));
        noteText_->setReturnKeyType(ui::ReturnKeyType::Done);
        noteText_->setText("Pick up the cake at five, then call Grandma");
        noteText_->setDelegate(this);
        // Done only on creation, so scrolling the row back into view does not take the focus
        // again.
        noteText_->becomeFirstResponder();
    }
    return noteText_;
}

std::shared_ptr<ui::View> GalleryFormController::makeSwatches()
{
    auto strip = std::make_shared<ui::View>(ui::Rect{{0, 0}, {180, kSwatchSize}});
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        // The left edges are 0, 37, 74, 111 and 148.
        auto swatch = std::make_shared<ui::Button>(ui::Rect{{kSwatchStep * float(i), 0}, {kSwatchSize, kSwatchSize}});
        swatch->setBackgroundColor(kSwatches[i]);
        strip->addSubview(swatch);
    }
    return strip;
}

bool GalleryFormController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange,
                                                            const std::string& replacement)
{
    // The Done key arrives as a lone newline: it ends editing and is refused as text. A longer
    // replacement that contains a newline is let through.
    if (replacement != "\n")
        return true;
    textView.resignFirstResponder();
    return false;
}

} // namespace gallery
