#pragma once

#include "platform/media/Image.h"
#include "platform/ui/DirtyRegion.h"
#include "platform/ui/Screen.h"

#include <memory>
#include <vector>

namespace ui {

// The pixels of the screen: the application's windows drawn back to front over black, at the
// screen's scale. A frame draws only the regions the windows marked, so an idle screen costs
// nothing; both hosts show (or save) the same pixels.
class ScreenRenderer {
public:
    explicit ScreenRenderer(const Screen& screen);
    ~ScreenRenderer();

    // Prepares the windows (layout, animation step) and draws what changed; returns the regions
    // drawn, in screen points (empty when nothing changed).
    DirtyRegion renderFrame(double now);
    // True while animations run or a picture was drawn approximately and wants its exact redraw.
    bool wantsAnotherFrame() const;
    // Everything drawn again, exactly (screenshots).
    media::Image renderAll(double now);
    // The present pixels.
    media::Image snapshot() const;

    struct Pixels; // platform-internal access for the hosts
    const Pixels& pixels() const { return *pixels_; }

private:
    void drawRegion(const DirtyRegion& region, bool live);
    Screen screen_;
    std::unique_ptr<Pixels> pixels_;
    bool wantsRefinement_ = false;
};

} // namespace ui
