#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

namespace base {
class Timer;
}

namespace ui {

class GraphicsContext;

// The thin bars that tell where the visible part lies in the content while it moves: shown at once,
// held while the motion goes on, faded out on the clock a moment after it stops. The owner draws
// them over its subviews; the indicator only asks it to redraw them when their look changes.
class ScrollIndicator {
public:
    static constexpr float kThickness = 2.5f;
    // From the view's edges, and between the two bars' ends where they meet in a corner.
    static constexpr float kInset = 2.5f;
    static constexpr float kMinimumLength = 8;
    static constexpr Color kColor{0, 0, 0, 0.5f};
    // How long the bars stay after the motion stops, then how long they take to fade.
    static constexpr double kFadeDelay = 0.3;
    static constexpr double kFadeDuration = 0.2;
    static constexpr double kFrameInterval = 1.0 / 60;

    // Where the bars lie in the scroll view's bounds space, for the axes that have one.
    struct Bars {
        std::optional<Rect> horizontal;
        std::optional<Rect> vertical;
        bool isEmpty() const { return !horizontal && !vertical; }
        // Everything the bars may paint, anti-aliased edges included.
        Rect extent() const;
    };

    // What the bars are placed by: the scroll view's bounds (origin the content offset), its
    // content, the room its insets add and the limits of the offset those give.
    struct Extent {
        Rect bounds;
        Size contentSize;
        EdgeInsets inset;
        Point minimumOffset;
        Point maximumOffset;
    };

    // An axis has a bar when it is asked for and the offset has room to move along it. The bars
    // run in the part of the view the insets leave (not under a translucent bar); a bar pulled
    // past a limit of the offset shrinks, down to kMinimumLength.
    static Bars barsFor(const Extent& extent, bool horizontal, bool vertical);

    // Called whenever the bars look different (appear, fade a step, vanish).
    explicit ScrollIndicator(std::function<void()> lookChanged);
    ~ScrollIndicator();
    ScrollIndicator(const ScrollIndicator&) = delete;
    ScrollIndicator& operator=(const ScrollIndicator&) = delete;

    bool isVisible() const { return phase_ != Phase::Hidden; }
    float opacity() const { return opacity_; }
    // The content moves: full strength until told it stopped.
    void show();
    // Back to full strength if still showing (a finger caught the content while it faded).
    void hold();
    // The content came to rest: the bars go after kFadeDelay, unless shown again first.
    void fadeOutLater();

    void draw(GraphicsContext& context, const Bars& bars) const;

private:
    enum class Phase { Hidden, Shown, Waiting, Fading };

    void setOpacity(float opacity);
    void beginFading();
    void advanceFade();
    void cancelTimer();

    std::function<void()> lookChanged_;
    float opacity_ = 0;
    double fadeStart_ = 0;
    Phase phase_ = Phase::Hidden;
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
