#pragma once

#include <memory>

namespace media {

class ImagePickerController;

// Where a picker's answer comes from: the host installs one (a file dialog and dropped files on
// the desktop, queued answers headless). Called on the main thread; a backend keeps only weak
// references to pickers and answers through ImagePickerController::finishWithFile or cancel.
class PhotoLibraryBackend {
public:
    virtual ~PhotoLibraryBackend() = default;

    // The picker came on screen and waits for an answer.
    virtual void pickerDidAppear(const std::shared_ptr<ImagePickerController>& picker) = 0;
    // The person asked to choose a picture (the picker's button).
    virtual void pickerWantsChoice(const std::shared_ptr<ImagePickerController>& picker) = 0;
    // The picker is leaving the screen: nothing more is asked for it.
    virtual void pickerWillDisappear(ImagePickerController& picker) = 0;

    // Null removes it; a picker then waits on its screen until cancelled.
    static void install(std::shared_ptr<PhotoLibraryBackend> backend);
    static std::shared_ptr<PhotoLibraryBackend> installed();
};

} // namespace media
