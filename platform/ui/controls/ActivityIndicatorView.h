#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace base {
class Timer;
}

namespace ui {

// The usual numbering.
enum class ActivityIndicatorViewStyle : int {
    WhiteLarge = 0,
    White = 1,
    Gray = 2,
};

// Twelve spokes in a circle, the leading one full and those behind it fading, turning one spoke
// at a time while animating. The turning timer exists only while the indicator animates in a
// window, so an indicator nobody sees costs nothing.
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
    // Starts or ends the turning timer as the animation and the window say.
    void updateTimer();
    void step();
    void drawSpoke(GraphicsContext& context, int index, float side) const;

    ActivityIndicatorViewStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int leadingSpoke_ = 0;
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
