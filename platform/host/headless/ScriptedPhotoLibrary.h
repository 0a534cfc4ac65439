#pragma once

#include "platform/media/PhotoLibraryBackend.h"

#include <memory>

namespace host {

// The photo library of a run without a person: a picker takes the oldest queued answer
// (media::PhotoPickerAnswers) when it appears, when its button is pressed, and, while it waits,
// when an answer is queued. A path answers with that file, "cancel" cancels; a file that is no
// picture leaves the picker open, saying so.
class ScriptedPhotoLibrary : public media::PhotoLibraryBackend,
                             public std::enable_shared_from_this<ScriptedPhotoLibrary> {
public:
    // Installs a new one as the photo library and as the listener for queued answers.
    static std::shared_ptr<ScriptedPhotoLibrary> install();
    // Takes it away again (when it is the one installed).
    static void uninstall();

    void pickerDidAppear(const std::shared_ptr<media::ImagePickerController>& picker) override;
    void pickerWantsChoice(const std::shared_ptr<media::ImagePickerController>& picker) override;
    void pickerWillDisappear(media::ImagePickerController& picker) override;

private:
    void answerWaitingPicker();

    std::weak_ptr<media::ImagePickerController> waiting_;
};

} // namespace host
