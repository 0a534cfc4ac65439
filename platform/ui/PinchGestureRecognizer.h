#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognizes two fingers moving apart or together. scale is the present distance between them
// over the distance when the gesture began; the location is their midpoint.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    // How far (points) the distance must change before the pinch begins.
    static constexpr float kHysteresis = 4;

    using GestureRecognizer::GestureRecognizer;

    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    // Scale per second.
    float velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    float scale_ = 1;
    float velocity_ = 0;
    float startDistance_ = 0;
    float lastDistance_ = 0;
    double lastTime_ = 0;
};

} // namespace ui
