#pragma once

#include <memory>

namespace media {

class ImagePickerController;

// Where a picker's answer comes from: the host installs one (a file dialog and dropped files on
// the desktop, queued answers headless). Called on the main thread. It keeps the one picker that
// waits (weakly) and asks for an answer for it in its own way; the answer goes back through
// ImagePickerController::finishWithFile or cancel.
class PhotoLibraryBackend {
public:
    virtual ~PhotoLibraryBackend() = default;

    // The picker waits for an answer: it came on screen, or the person asked to choose (its
    // button). Nothing happens when the picker cannot take an answer now.
    void pickerWantsAnswer(const std::shared_ptr<ImagePickerController>& picker);
    // The picker took an answer or is leaving the screen: nothing more is asked for it.
    void pickerStoppedWaiting(const ImagePickerController& picker);

    // Null removes it; a picker then waits on its screen until cancelled.
    static void install(std::shared_ptr<PhotoLibraryBackend> backend);
    static std::shared_ptr<PhotoLibraryBackend> installed();

protected:
    // The picker that waits and can take an answer now; null for none.
    std::shared_ptr<ImagePickerController> waitingPicker() const;
    // Asks for an answer for waitingPicker(); the answer may come before this returns.
    virtual void askForAnswer() = 0;
    // The picker no longer waits: whatever was asking goes away (a dialog closes).
    virtual void stopAsking() {}

private:
    std::weak_ptr<ImagePickerController> waiting_;
};

} // namespace media
