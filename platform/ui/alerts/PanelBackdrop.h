#pragma once

#include "platform/ui/View.h"

namespace ui {

// The dimmed screen behind an alert or an action sheet, the root of the panel's own window. It
// takes every touch that misses the panel (and does nothing with it) and hands the keys of the
// window to the panel.
class PanelBackdrop : public View {
public:
    explicit PanelBackdrop(Rect frame);

    // Not owned: the panel lives in the same window.
    void setKeyTarget(Responder* target) { keyTarget_ = target; }
    bool keyPressed(Key key) override;

private:
    Responder* keyTarget_ = nullptr;
};

} // namespace ui
