#pragma once

#include "platform/ui/View.h"
#include "platform/ui/controls/Ticker.h"

namespace ui {

// The usual numbering.
enum class ActivityIndicatorViewStyle : int {
    WhiteLarge = 0,
    White = 1,
    Gray = 2,
};

// Twelve spokes in a circle, the leading one full and those behind it fading, turning one spoke
// at a time while animating. It turns only while it animates in a window with neither itself nor
// an ancestor hidden, and keeps no timer otherwise, so an indicator nobody sees costs nothing.
// A view is not told when it or an ancestor is hidden or shown, so each step looks (hiding stops
// the turning a step later at the latest), and so does drawing: an indicator drawn is shown again.
// A move into a window and startAnimating look as well.
//
// isAnimating() here tells whether the indicator turns; it hides View::isAnimating() (property
// animations), which stays reachable through a View.
class ActivityIndicatorView : public View {
public:
    static constexpr int spokeCount = 12;
    static constexpr double stepInterval = 1.0 / spokeCount;
    static constexpr float largeSide = 37;
    static constexpr float smallSide = 20;

    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    ~ActivityIndicatorView() override;

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // The frame keeps its size; sizeToFit takes the new style's.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // True unless set: hidden while stopped.
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    // Which spoke leads now, counted clockwise from the top.
    int leadingSpoke() const { return leadingSpoke_; }

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context) override;

protected:
    void didMoveToWindow() override;

private:
    static Size naturalSizeFor(ActivityIndicatorViewStyle style);
    // Whether the indicator can be seen turning: animating, in a window, nothing on the way up hidden.
    bool shouldTurn() const;
    // Starts or stops the turning as shouldTurn says.
    void updateTurning();
    void step();
    void drawSpoke(GraphicsContext& context, int index, float side) const;

    ActivityIndicatorViewStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int leadingSpoke_ = 0;
    Ticker ticker_{stepInterval, [this] { step(); }};
};

} // namespace ui
