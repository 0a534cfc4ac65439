/*
 * Fills the shared thumbnail grid with the catalogue's backgrounds. The constructor takes the list
 * from the service; the base class then asks for one picture per slot and hands each tap back. The
 * button's tag ties the two together: the base sets it to the record's index, and the tap reads
 * the same index to find the background to report.
 */
#include "screens/BGPickerViewController.h"

#include "catalogue/BackgroundsService.h"
#include "common/CommonUtils.h"
#include "platform/base/Path.h"
#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "screens/BGPickerViewControllerDelegate.h"

BGPickerViewController::BGPickerViewController(ui::TableViewStyle style)
    : ThumbnailPickerViewController("background.title", style),
      backgrounds_(BackgroundsService::sharedBackgroundsService().allBackgrounds())
{
    // Had to wait for this constructor: while the base's own runs, recordCount() is still pure
    // virtual.
    configureTable();
}

BGPickerViewController::~BGPickerViewController() = default;

void BGPickerViewController::showThumbnail(int index, ui::Button& button)
{
    const Background& background = backgrounds_.at(static_cast<std::size_t>(index));
    std::string path = base::Path::join(base::Path::join(CommonUtils::backgroundResPath(), "thumbnails"), background.thumbnail());
    // An unreadable thumbnail leaves the slot empty; its button still picks the record.
    button.setImage(media::Image::fromFile(path));
}

void BGPickerViewController::selectBackground(ui::Button& button)
{
    // A negative tag wraps to a huge size_t, so the one comparison below rejects both ends.
    auto index = static_cast<std::size_t>(button.tag());
    if (index >= backgrounds_.size())
        return;
    if (delegate_)
        delegate_->didPickBackground(backgrounds_[index]);
    dismiss();
}
