/*
 * Shows a fixed table of packages, with the section and row of an index path used directly as the
 * two indexes into it. The state of an entry decides what stands at the right of its row: a check
 * mark, a progress bar or a button. Cells are reused, so cellForRowAtIndexPath first clears both
 * kinds of accessory and then sets the one the state calls for. The Done button dismisses the
 * modal screen.
 */
#include "tests/host/gallery/GalleryListController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

#include <vector>

namespace gallery {

namespace {
enum class State { Installed, Available, Downloading };
struct Entry {
    const char* name;
    const char* description;
    const char* size;
    State state;
};
// The outer index is the section, so the number of inner lists must match the 2 returned by
// numberOfSectionsInTableView and their order the titles in titleForHeaderInSection. Section 0 has
// 4 rows, section 1 has 2.
const std::vector<std::vector<Entry>> kSections = {
    {{"Autumn", "Leaves and warm light", "2.4 MB", State::Installed},
     {"Seaside", "Waves, sand and sky", "3.1 MB", State::Downloading},
     {"City nights", "Lights after dark", "2.8 MB", State::Available},
     {"Meadow", "Flowers in spring", "1.9 MB", State::Available}},
    {{"Instant", "White borders, wide bottom", "1.2 MB", State::Available},
     {"Film strip", "Three frames in a row", "0.9 MB", State::Installed}},
};
} // namespace

GalleryListController::GalleryListController() : ui::TableViewController(ui::TableViewStyle::Plain)
{
    setTitle("Packages");
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "Done", ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { dismissModalViewControllerAnimated(true); }));
}

int GalleryListController::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(kSections[std::size_t(section)].size());
}

std::optional<std::string> GalleryListController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? "Backgrounds" : "Frames";
}

std::shared_ptr<ui::TableViewCell> GalleryListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
    const Entry& entry = kSections[std::size_t(indexPath.section)][std::size_t(indexPath.row)];
    cell->textLabel()->setText(entry.name);
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    // The first operand is made a std::string because two C strings cannot be joined with +. The
    // first row reads "Leaves and warm light (2.4 MB)".
    cell->detailTextLabel()->setText(std::string(entry.description) + " (" + entry.size + ")");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A reused cell keeps its old accessory: without these two resets, a row with a check mark
    // could still show the Download button of the row that had the cell before.
    cell->setAccessoryView(nullptr);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    switch (entry.state) {
    case State::Installed: cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark); break;
    case State::Downloading: {
        auto progress = std::make_shared<ui::ProgressView>(ui::ProgressViewStyle::Default);
        // Widens the bar to 80 points, the width of the Download button, and keeps the height the
        // view gave itself.
        progress->setFrame({{0, 0}, {80, progress->frame().height()}});
        progress->setProgress(0.45f);
        cell->setAccessoryView(progress);
        break;
    }
    case State::Available: {
        auto button = std::make_shared<ui::Button>(ui::Rect{{0, 0}, {80, 30}}, ui::ButtonType::RoundedRect);
        button->setTitle("Download");
        button->setTitleFont(ui::Font::boldSystemFontOfSize(13));
        cell->setAccessoryView(button);
        break;
    }
    }
    return cell;
}

} // namespace gallery
