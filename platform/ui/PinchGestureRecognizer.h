#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/RecentMotion.h"

namespace ui {

// Recognizes two fingers moving apart or together. scale is the present distance between them
// over the distance when the second finger came down; the location is their midpoint. Further
// fingers are ignored. Continuous: its action runs on began, each change, and ended or cancelled.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    // How far (points) the distance must change before the pinch begins.
    static constexpr float kHysteresis = 4;
    // The velocity is measured over this much of the latest movement (seconds).
    static constexpr double kVelocityWindow = 0.1;

    using GestureRecognizer::GestureRecognizer;

    float scale() const { return scale_; }
    // From here on the scale is this value times the change of distance from now.
    void setScale(float scale);
    // Scale per second.
    float velocity() const { return motion_.velocity(); }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    float fingerDistance() const;
    void startMeasuring(double time);
    void followDistance(double time);

    float scale_ = 1;
    float startDistance_ = 0;     // when the second finger came down
    float referenceDistance_ = 0; // where scaleAtReference_ was the scale
    float scaleAtReference_ = 1;
    RecentMotion<float> motion_{kVelocityWindow};
};

} // namespace ui
