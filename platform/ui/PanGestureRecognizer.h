#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognizes fingers moving across the screen: it begins once they have moved a little
// (kHysteresis points), changes as they move and ends when they lift. Continuous: its action runs
// on began, each change, and ended or cancelled.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kHysteresis = 10;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int touches) { minimumTouches_ = touches < 1 ? 1 : touches; }
    // More fingers than this before it began make it fail; after, the extra ones are ignored.
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches) { maximumTouches_ = touches < 1 ? 1 : touches; }

    // Movement since the gesture began, in the view's coordinate space (null: the window's).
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
    struct Sample {
        Point location; // window points
        double time = 0;
    };
    int minimumTouches_ = 1;
    int maximumTouches_ = 1 << 30;
    Point startInWindow_;
    Point translationOffset_;
    Sample samples_[4];
    int sampleCount_ = 0;
};

} // namespace ui
