#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// A device's screen: its bounds in points, its scale and its current display mode in pixels.
class Screen {
public:
    // The band across the top that the status bar takes, in points.
    static constexpr float kStatusBarHeight = 20;

    Screen() = default;
    Screen(Size pointSize, float scale, Size modePixelSize)
        : bounds_{{0, 0}, pointSize}, scale_(scale), currentModeSize_(modePixelSize) {}

    // The three screens devices come with: 320 x 480 at scale 1 and 2, and 768 x 1024.
    static Screen phone() { return {{320, 480}, 1, {320, 480}}; }
    static Screen doubleDensityPhone() { return {{320, 480}, 2, {640, 960}}; }
    static Screen tablet() { return {{768, 1024}, 1, {768, 1024}}; }

    // The screen the application runs on. The host sets it before the application starts.
    static const Screen& mainScreen();
    static void setMainScreen(const Screen& screen);

    Rect bounds() const { return bounds_; }
    float scale() const { return scale_; }
    Size currentModeSize() const { return currentModeSize_; }

private:
    Rect bounds_{{0, 0}, {320, 480}};
    float scale_ = 1;
    Size currentModeSize_{320, 480};
};

} // namespace ui
