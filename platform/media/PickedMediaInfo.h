#pragma once

#include "platform/media/PickedPhoto.h"

namespace media {

// What a picker hands over when a choice was made.
struct PickedMediaInfo {
    PickedPhoto originalImage;
};

} // namespace media
