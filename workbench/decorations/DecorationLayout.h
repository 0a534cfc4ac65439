#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

class DecorationInstance;
class DragableView;

// Builds the views of placed decorations: a note (its picture stretched behind its text) and a
// picture sticker (the picture alone, at its own size). The caller positions and wires them.
class DecorationLayout {
public:
    // Around the label of a note: 20 points left, top and right, 30 below.
    static constexpr float kLabelMargin = 20;
    static constexpr float kLabelBottomMargin = 30;
    static constexpr float kLabelExtraWidth = 25;
    static constexpr float kLabelExtraHeight = 15;

    // The decoration's picture from the decoration folder. Only a display of exactly 640 x 960
    // pixels takes it at double density, so that it shows at half its pixel size in points there.
    static std::optional<media::Image> picture(const std::string& filename);

    // A note whose text measures textSize: (textSize + 65) square points more or less, picture
    // (tag -14) filling it and stretched at its centre only, then the label (tag -13) above it.
    static std::shared_ptr<DragableView> noteView(const DecorationInstance& instance, ui::Size textSize,
                                                  std::optional<media::Image> picture);
    // The picture at its size in points (tag -14).
    static std::shared_ptr<DragableView> stickerView(std::optional<media::Image> picture);
};
