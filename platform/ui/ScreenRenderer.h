#pragma once

#include "platform/media/Image.h"
#include "platform/ui/DirtyRegion.h"
#include "platform/ui/Screen.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

class GraphicsContext;
class Window;

// The pixels of the screen: the application's windows drawn back to front over black, at the
// screen's scale. A frame draws only the regions the windows marked, so an idle screen costs
// nothing; both hosts show (or save) the same pixels.
class ScreenRenderer {
public:
    explicit ScreenRenderer(const Screen& screen);
    ~ScreenRenderer();

    // Prepares the windows (layout, animation step) and draws what changed; returns the regions
    // drawn, in screen points (empty when nothing changed). While views animate, or change frame
    // after frame without an animation (a finger moving them), pictures that do not meet the
    // pixels exactly are drawn approximately; the first frame after the movement draws them again
    // exactly.
    DirtyRegion renderFrame(double now);
    // True while animations run or an approximate drawing waits for its exact one.
    bool wantsAnotherFrame() const;
    // Everything drawn again, exactly (screenshots).
    media::Image renderAll(double now);
    // The present pixels.
    media::Image snapshot() const;

    // The system's strip over the application's windows (ui::StatusBar); null for none, as in tests
    // that look at the application's pixels alone.
    void setStatusBar(std::shared_ptr<Window> statusBar);

    struct Pixels; // platform-internal access for the hosts
    const Pixels& pixels() const { return *pixels_; }

private:
    using Windows = std::vector<std::shared_ptr<Window>>;
    Windows windowsToDraw() const;
    DirtyRegion collectDirtyRegion(const Windows& windows, double now);
    void rememberShownWindows(const Windows& windows);
    void drawRegion(const Windows& windows, const DirtyRegion& region, bool live);
    void drawRect(const Windows& shown, Rect rect, GraphicsContext& context, int depth);
    std::optional<Rect> largestOpaquePart(const Windows& shown, Rect rect) const;

    Screen screen_;
    std::unique_ptr<Pixels> pixels_;
    std::shared_ptr<Window> statusBar_;
    // Drawn approximately during movement, in screen points.
    DirtyRegion refinement_;
    bool changedLastFrame_ = false;
    bool animatedLastFrame_ = false;
    // Where the windows of the last frame were, so that a window gone leaves no picture behind.
    std::vector<std::pair<std::weak_ptr<Window>, Rect>> shown_;
};

} // namespace ui
