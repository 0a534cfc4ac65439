/*
 * Gives the picker tests a view controller that both shows the photo picker and receives its
 * answer. Presenting makes the controller the picker's delegate; either callback then appends a
 * line to a shared list and starts the dismissal. Tests read that list to see what was answered
 * and how often.
 */
#pragma once

#include "platform/media/ImagePickerController.h"
#include "platform/media/ImagePickerControllerDelegate.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace hosttest {

// Presents the photo picker and, as a presenter must, dismisses it when it answers; writes down
// what it heard ("picked PATH WxH", "cancelled").
class PickerPresenter : public ui::ViewController, public media::ImagePickerControllerDelegate {
public:
    // The picker is also returned, so that a test can swap its delegate or ask about its state
    // while it is up.
    std::shared_ptr<media::ImagePickerController> presentPicker()
    {
        auto picker = std::make_shared<media::ImagePickerController>();
        // Set before presenting, so that the picker has someone to answer from the start.
        picker->setDelegate(this);
        picker->setMediaTypes({media::MediaType::Image});
        presentModalViewController(picker, true);
        return picker;
    }

    void imagePickerControllerDidFinishPickingMediaWithInfo(media::ImagePickerController&,
                                                            const media::PickedMediaInfo& info) override
    {
        const auto size = info.originalImage.pixelSize();
        heard.push_back("picked " + info.originalImage.path() + " " + std::to_string(size.width) + "x"
                        + std::to_string(size.height));
        dismissModalViewControllerAnimated(true);
    }
    void imagePickerControllerDidCancel(media::ImagePickerController&) override
    {
        heard.push_back("cancelled");
        dismissModalViewControllerAnimated(true);
    }

    // Grows by one entry for each answer and is not emptied here; a test that presents several
    // times clears it in between.
    std::vector<std::string> heard;
};

} // namespace hosttest
