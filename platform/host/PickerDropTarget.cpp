#include "platform/host/PickerDropTarget.h"

#include "platform/media/ImagePickerController.h"
#include "platform/media/PickedPhoto.h"

namespace host {

bool PickerDropTarget::acceptsDrops() const
{
    return waitingPicker() != nullptr;
}

bool PickerDropTarget::acceptsDroppedFile(const std::string& path) const
{
    return media::PickedPhoto::fromFile(path).has_value();
}

void PickerDropTarget::fileDropped(const std::string& path)
{
    if (auto picker = waitingPicker())
        picker->finishWithFile(path);
}

} // namespace host
