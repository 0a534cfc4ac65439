#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/RecentMotion.h"

namespace ui {

// Recognizes fingers moving across the screen: it begins once they have moved a little
// (kHysteresis points), changes as they move and ends when they lift. Continuous: its action runs
// on began, each change, and ended or cancelled.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kHysteresis = 10;
    // The velocity is measured over this much of the latest movement (seconds).
    static constexpr double kVelocityWindow = 0.1;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int touches) { minimumTouches_ = touches < 1 ? 1 : touches; }
    // More fingers than this before it began make it fail; after, the extra ones are ignored.
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches) { maximumTouches_ = touches < 1 ? 1 : touches; }

    // Movement since the fingers came down, in the view's coordinate space (null: the window's).
    // A finger coming down or lifting does not make it jump.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second, from the last movements.
    Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    // The centroid with the jumps taken out; translation and velocity are measured on it.
    Point steadyLocation() const;
    TouchSet touchesToAdopt(const TouchSet& touches) const;
    void absorbCentroidJump(Point centroidBefore);
    bool hasMovedFarEnough() const;

    int minimumTouches_ = 1;
    int maximumTouches_ = 1 << 30;
    Point startInWindow_;
    Point jump_; // how far the centroid jumped as fingers came and went
    // Window points, without the jumps of fingers coming and going.
    RecentMotion<Point> motion_{kVelocityWindow};
};

} // namespace ui
