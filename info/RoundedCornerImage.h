#pragma once

#include "platform/media/Image.h"

// The application's own picture operation for its icon: a copy with rounded corners.
class RoundedCornerImage {
public:
    RoundedCornerImage() = delete;

    // The picture at its own size and scale with its corners cut round at cornerSize points,
    // inside a transparent border of borderSize points.
    static media::Image roundedCornerImage(const media::Image& image, float cornerSize, float borderSize);
};
