#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {

// The background pictures of the buttons on alerts and action sheets: a rounded gradient with a
// faint edge, made for one size. They are drawn at no less than double density, so that they
// meet a double-density screen pixel for pixel and are averaged down on a single-density one.
class PanelButtonArt {
public:
    static constexpr float cornerRadius = 6;

    static media::Image picture(Size size, Color top, Color bottom);
};

} // namespace ui
