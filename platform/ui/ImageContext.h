#pragma once

#include "platform/media/Image.h"
#include "platform/ui/GraphicsContext.h"

#include <memory>

namespace ui {

// A picture being drawn: size in points, at a scale (0 means the main screen's). An opaque one
// starts black, a transparent one clear.
class ImageContext {
public:
    ImageContext(Size pointSize, bool opaque, float scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    GraphicsContext& context();
    // What has been drawn so far, as a picture with the context's scale.
    media::Image image();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ui
