/*
 * Puts a catalogue of numbered pictures on disk for the picker tests and finds views inside a
 * picker's table. Seeding removes the earlier data, writes the seed folder and the preferences,
 * and runs the import last, when all of these are in place.
 */
#include "tests/screens/PickerFixture.h"

#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TableViewController.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "screens/ThumbnailPickerViewController.h"
#include "tests/support/TestPictures.h"

#include <filesystem>

namespace screenstest {

namespace fs = std::filesystem;
using testsupport::TestDevice;

void PickerFixture::seedCatalogue(int backgrounds, int frames, TestDevice device)
{
    device_ = device;
    useDevice(device);
    // Again from nothing when a test seeds a second time.
    DBManager::getInstance().closeDB();
    // The database is closed before its folder is removed. With an error code these removals do
    // not throw.
    std::error_code error;
    fs::remove_all(docPath(), error);
    fs::remove_all(bundleDir() + "/" + seedFolderFor(device), error);
    testsupport::SeedContent content;
    for (int i = 1; i <= backgrounds; ++i)
        content.backgrounds.push_back(numberedName("bg", i, ".jpg"));
    for (int i = 1; i <= frames; ++i)
        content.frames.push_back(numberedName("frame", i, ".png"));
    writeSeedFolder(seedFolderFor(device), content);
    linkInterfacePictures();
    testsupport::writeFile(bundleDir() + "/pref.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>CURRENT_VERSION</key><string>1.1.0</string></dict></plist>\n");
    seedNow();
}

ui::TableViewController* PickerFixture::presentedPicker() const
{
    // The picker is the top of a presented navigation controller. A cast of null gives null, so
    // the result is also null when nothing is presented.
    auto* navigation = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
    return navigation ? dynamic_cast<ui::TableViewController*>(navigation->topViewController()) : nullptr;
}

ui::View* PickerFixture::rowContent(ui::TableViewController& picker, int row)
{
    ui::TableView& table = picker.tableView();
    // A picker that a test made itself may have no size yet, and its table needs one to lay out
    // rows.
    if (table.bounds().size.width == 0)
        table.setFrame(CommonUtils::getScreenFrame());
    // The row is scrolled into view and laid out first, so that its cell exists when it is asked
    // for.
    table.scrollToRowAtIndexPath({0, row}, false);
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath({0, row});
    return cell ? cell->contentView()->viewWithTag(ThumbnailPickerViewController::kRowContentTag) : nullptr;
}

ui::Button* PickerFixture::thumbnailButton(ui::TableViewController& picker, int index)
{
    // With three to a row, index 4 gives row 1 and, by the remainder, slot 1.
    ui::View* row = rowContent(picker, index / ThumbnailPickerViewController::kThumbsPerRow);
    if (!row)
        return nullptr;
    const auto& slotViews = row->subviews();
    auto slot = static_cast<std::size_t>(index % ThumbnailPickerViewController::kThumbsPerRow);
    // The last row may be short: among seven thumbnails, index 8 means row 2, slot 2, but that row
    // has one slot, so the result is null.
    if (slot >= slotViews.size() || slotViews[slot]->subviews().empty())
        return nullptr;
    return dynamic_cast<ui::Button*>(slotViews[slot]->subviews().front().get());
}

} // namespace screenstest
