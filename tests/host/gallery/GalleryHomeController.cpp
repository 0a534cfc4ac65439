/*
 * Fills a two-section table from the two arrays below and turns a tapped row into something on
 * screen. A row in the first section makes a new controller and hands it to present, which wraps
 * it in its own navigation controller and shows it modally. A row in the second section shows an
 * alert, an action sheet or a timed loading cover. The sheet answers through clickedButtonAtIndex,
 * while the cover and its timer live in members so that a second tap and the destructor can find
 * them. The modal screens, the sheet and the cover go through navigationController(), so this
 * controller must already sit in one when a row is tapped.
 */
#include "tests/host/gallery/GalleryHomeController.h"

#include "platform/base/Log.h"
#include "platform/base/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/LoadingOverlay.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "tests/host/gallery/GalleryFormController.h"
#include "tests/host/gallery/GalleryListController.h"

#include <array>

namespace gallery {

namespace {
// The order counts: didSelectRowAtIndexPath picks by row number, so moving a title here without
// moving its branch there opens the wrong screen. Row 2 of kMessages, for instance, lands in the
// default case.
const std::array<const char*, 2> kScreens = {"Grouped form", "Plain list"};
const std::array<const char*, 3> kMessages = {"Alert", "Action sheet", "Loading overlay"};
constexpr double kLoadingSeconds = 1.5;
} // namespace

GalleryHomeController::GalleryHomeController() : ui::TableViewController(ui::TableViewStyle::Grouped)
{
    setTitle("Toolkit");
}

GalleryHomeController::~GalleryHomeController()
{
    // The timer's callback captures this, so it must not fire once the controller is gone.
    if (loadingTimer_)
        loadingTimer_->invalidate();
}

int GalleryHomeController::numberOfRowsInSection(ui::TableView&, int section)
{
    return section == 0 ? int(kScreens.size()) : int(kMessages.size());
}

std::optional<std::string> GalleryHomeController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? "Screens" : "Messages";
}

std::shared_ptr<ui::TableViewCell> GalleryHomeController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("Entry");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Entry");
    bool screen = indexPath.section == 0;
    // The row indexes the array unchecked and relies on numberOfRowsInSection having reported that
    // array's size for the same section.
    cell->textLabel()->setText(screen ? kScreens[std::size_t(indexPath.row)] : kMessages[std::size_t(indexPath.row)]);
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    // Set on both branches because a reused cell may come from the other section and still carry
    // its indicator.
    cell->setAccessoryType(screen ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                  : ui::TableViewCellAccessoryType::None);
    return cell;
}

void GalleryHomeController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            present(std::make_shared<GalleryFormController>());
        else
            present(std::make_shared<GalleryListController>());
        return;
    }
    switch (indexPath.row) {
    case 0: showAlert(); break;
    case 1: showMenu(); break;
    default: showLoadingOverlay(); break;
    }
}

void GalleryHomeController::present(std::shared_ptr<ui::ViewController> screen)
{
    auto navigation = std::make_shared<ui::NavigationController>(std::move(screen));
    navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    // Presented from the enclosing navigation controller rather than from this one, with the new
    // screen as the root of a separate stack.
    navigationController()->presentModalViewController(navigation, true);
}

void GalleryHomeController::showAlert()
{
    auto alert = std::make_shared<ui::AlertView>("Saved", "Your picture is in the album.\nIt is ready to use.",
                                                 nullptr, "OK", std::vector<std::string>{});
    alert->show();
}

void GalleryHomeController::showMenu()
{
    auto sheet = std::make_shared<ui::ActionSheet>("", this, "Cancel", "Delete", std::vector<std::string>{"Change text"});
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
    sheet->showInView(*navigationController()->view());
}

void GalleryHomeController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index)
{
    // An index without a title logs an empty name after "menu ".
    base::Log::line("menu " + sheet.buttonTitleAtIndex(index).value_or(""));
}

void GalleryHomeController::showLoadingOverlay()
{
    // A cover that is still up means a timer is running; a second one would replace both members
    // and leave the first cover without an owner here.
    if (loadingCover_)
        return;
    auto bounds = ui::Screen::mainScreen().bounds();
    // The cover takes the whole screen's bounds, and the overlay is centred in those same bounds.
    loadingCover_ = std::make_shared<ui::View>(bounds);
    auto overlay = std::make_shared<ui::LoadingOverlay>("Loading...");
    overlay->startAnimating();
    overlay->setCenter(bounds.center());
    loadingCover_->addSubview(overlay);
    navigationController()->view()->addSubview(loadingCover_);
    loadingTimer_ = base::Timer::scheduledTimer(kLoadingSeconds, false, [this](base::Timer&) {
        loadingCover_->removeFromSuperview();
        // Clearing the pointer is what lets showLoadingOverlay run again.
        loadingCover_.reset();
    });
}

} // namespace gallery
