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
                    library->answerWaitingPicker();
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

void ScriptedPhotoLibrary::pickerDidAppear(const std::shared_ptr<media::ImagePickerController>& picker)
{
    waiting_ = picker;
    answerWaitingPicker();
}

void ScriptedPhotoLibrary::pickerWantsChoice(const std::shared_ptr<media::ImagePickerController>& picker)
{
    waiting_ = picker;
    answerWaitingPicker();
}

void ScriptedPhotoLibrary::pickerWillDisappear(media::ImagePickerController& picker)
{
    if (waiting_.lock().get() == &picker)
        waiting_.reset();
}

// One answer at a time: a file that was no picture stays on screen until the next one comes.
void ScriptedPhotoLibrary::answerWaitingPicker()
{
    auto picker = waiting_.lock();
    if (!picker || !picker->isAwaitingAnswer())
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
