#include "platform/host/headless/ScriptedPhotoLibrary.h"

#include "platform/base/RunLoop.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoPickerAnswers.h"

namespace host {

std::shared_ptr<ScriptedPhotoLibrary> ScriptedPhotoLibrary::install()
{
    auto library = std::make_shared<ScriptedPhotoLibrary>();
    media::PhotoLibraryBackend::install(library);
    std::weak_ptr<ScriptedPhotoLibrary> weak = library;
    media::PhotoPickerAnswers::setArrivalHandler([weak] {
        // Queued from any thread; pickers live on the main one.
        base::RunLoop::main().performOnMain(
            [weak] {
                if (auto library = weak.lock())
                    library->askForAnswer();
            },
            false);
    });
    return library;
}

void ScriptedPhotoLibrary::uninstall()
{
    if (std::dynamic_pointer_cast<ScriptedPhotoLibrary>(media::PhotoLibraryBackend::installed()))
        media::PhotoLibraryBackend::install(nullptr);
    media::PhotoPickerAnswers::setArrivalHandler({});
}

// One answer at a time: a file that could not be taken stays on screen until the next one comes.
void ScriptedPhotoLibrary::askForAnswer()
{
    auto picker = waitingPicker();
    if (!picker)
        return;
    auto answer = media::PhotoPickerAnswers::takeNext();
    if (!answer)
        return;
    if (answer->cancelled)
        picker->cancel();
    else
        picker->finishWithFile(answer->path);
}

} // namespace host
