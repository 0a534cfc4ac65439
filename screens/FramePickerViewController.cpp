/*
 * Fills the shared thumbnail grid with the catalogue's screen frames, each drawn as two layers on
 * its button: the thumbnail, then the outline picture over it. The base class tags the button with
 * the record's index, and selectFrame() turns that tag back into the frame it reports before
 * closing.
 */
#include "screens/FramePickerViewController.h"

#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "platform/base/Path.h"
#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "screens/FramePickerViewControllerDelegate.h"

FramePickerViewController::FramePickerViewController(ui::TableViewStyle style)
    : ThumbnailPickerViewController("frame.title", style),
      frames_(ScreenFrameService::sharedFramesService().allFrames())
{
    configureTable();
}

FramePickerViewController::~FramePickerViewController() = default;

void FramePickerViewController::showThumbnail(int index, ui::Button& button)
{
    const ScreenFrame& frame = frames_.at(static_cast<std::size_t>(index));
    std::string path = base::Path::join(base::Path::join(CommonUtils::frameResPath(), "thumbnails"), frame.thumbnail());
    std::optional<media::Image> thumbnail = media::Image::fromFile(path);

    ui::Rect bounds = button.bounds();
    auto thumbView = std::make_shared<ui::ImageView>(bounds);
    thumbView->setContentMode(ui::ContentMode::ScaleAspectFit);
    ui::Point center = bounds.center();
    // Only a thumbnail of exactly this height is moved: in a button 150 high the centre goes from
    // 75 to 80.5. Other heights, and a thumbnail that failed to load, stay centred.
    if (thumbnail && thumbnail->height() == kFullScreenThumbHeight)
        center.y += kFullScreenThumbDrop;
    thumbView->setCenter(center);
    // The thumbnail is moved away here, so its height has to be read before this.
    thumbView->setImage(std::move(thumbnail));
    button.addSubview(thumbView);

    // Added last to lie over the thumbnail.
    if (std::optional<media::Image> outline = media::Image::named("frame_thumb.png"))
        button.addSubview(std::make_shared<ui::ImageView>(*outline));
}

void FramePickerViewController::selectFrame(ui::Button& button)
{
    auto index = static_cast<std::size_t>(button.tag());
    if (index >= frames_.size())
        return;
    if (delegate_)
        delegate_->didPickFrame(frames_[index]);
    dismiss();
}
