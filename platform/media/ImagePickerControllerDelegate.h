#pragma once

#include "platform/media/PickedMediaInfo.h"

namespace media {

class ImagePickerController;

// Hears how a picker ended. The picker never dismisses itself: the one who presented it does,
// from these calls.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const PickedMediaInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

} // namespace media
