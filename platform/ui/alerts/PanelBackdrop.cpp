#include "platform/ui/alerts/PanelBackdrop.h"

#include "platform/ui/Palette.h"

namespace ui {

PanelBackdrop::PanelBackdrop(Rect frame) : View(frame)
{
    setBackgroundColor(palette::dimming);
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

bool PanelBackdrop::keyPressed(Key key)
{
    // A key the panel ignores goes nowhere else: nothing under a modal panel may react to it.
    if (keyTarget_)
        keyTarget_->keyPressed(key);
    return true;
}

} // namespace ui
