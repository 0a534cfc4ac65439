/*
 * Tracks the picker that waits for an answer, through a weak pointer that does not keep it alive,
 * and holds the process-wide backend behind a mutex.
 */
#include "platform/media/PhotoLibraryBackend.h"

#include "platform/media/ImagePickerController.h"

#include <mutex>

namespace media {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<PhotoLibraryBackend> backend;
};

Installed& installedBackend()
{
    static Installed state;
    return state;
}

} // namespace

void PhotoLibraryBackend::pickerWantsAnswer(const std::shared_ptr<ImagePickerController>& picker)
{
    if (!picker || !picker->isAwaitingAnswer())
        return;
    // Stored before asking, so that waitingPicker() already finds it inside askForAnswer().
    waiting_ = picker;
    askForAnswer();
}

void PhotoLibraryBackend::pickerStoppedWaiting(const ImagePickerController& picker)
{
    // A picker that a later one has replaced must not end the asking for its successor.
    if (waiting_.lock().get() != &picker)
        return;
    waiting_.reset();
    stopAsking();
}

std::shared_ptr<ImagePickerController> PhotoLibraryBackend::waitingPicker() const
{
    auto picker = waiting_.lock();
    return picker && picker->isAwaitingAnswer() ? picker : nullptr;
}

void PhotoLibraryBackend::install(std::shared_ptr<PhotoLibraryBackend> backend)
{
    auto& state = installedBackend();
    std::lock_guard lock(state.mutex);
    state.backend = std::move(backend);
}

std::shared_ptr<PhotoLibraryBackend> PhotoLibraryBackend::installed()
{
    auto& state = installedBackend();
    std::lock_guard lock(state.mutex);
    // The caller gets shared ownership, so the backend outlives a replacement made while it is in
    // use.
    return state.backend;
}

} // namespace media
