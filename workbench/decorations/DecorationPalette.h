#pragma once

#include "catalogue/Decoration.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Control;
class ScrollView;
} // namespace ui

// The one-row strip of decoration thumbnails that slides down over the photo workbench. Cell i is
// a button tagged i, so that a tap names the catalogue entry at the moment it is made.
class DecorationPalette {
public:
    static constexpr float kHeight = 50;
    static constexpr float kCellSize = 50;
    static constexpr float kShownY = 64; // below the status bar and the navigation bar
    static constexpr double kSlideDuration = 0.5;

    // Where the strip rests on a screen that wide, out of sight above it or shown.
    static ui::Rect hiddenFrame(float screenWidth);
    static ui::Rect shownFrame(float screenWidth);

    // The strip at its hidden frame, one cell per entry, each cell's touch-up-inside calling onTap.
    static std::shared_ptr<ui::ScrollView> makeStrip(const std::vector<Decoration>& decorations, float screenWidth,
                                                     const std::function<void(ui::Control&)>& onTap);
    // A thumbnail at most one cell wide keeps its size; a wider one is fitted into the cell.
    static ui::Rect thumbnailFrame(ui::Size pictureSize);
};
