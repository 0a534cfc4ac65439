/*
 * Paints one button background at the asked size: gradient first, edge over it.
 */
#include "platform/ui/alerts/PanelButtonArt.h"

#include "platform/ui/ImageContext.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Path.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

media::Image PanelButtonArt::picture(Size size, Color top, Color bottom)
{
    const float scale = std::max(2.0f, Screen::mainScreen().scale());
    ImageContext art(size, false, scale);
    const Rect box{{0, 0}, size};
    art.context().fillPath(Path::roundedRect(box, cornerRadius), LinearGradient::vertical(box, top, bottom));
    // A stroke straddles its path, so a box 100 wide is stroked from 0.5 to 99.5 and the line
    // stays inside.
    art.context().strokePath(Path::roundedRect(box.insetBy(0.5f, 0.5f), cornerRadius - 0.5f), palette::panelDivider, 1);
    return art.image();
}

} // namespace ui
