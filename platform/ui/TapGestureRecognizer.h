#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognizes a number of taps in a row (each a touch that comes down and lifts without moving
// far), with the required number of fingers. Discrete: its action runs once, when it recognizes.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kAllowableMovement = 10;     // points a finger may move within a tap
    static constexpr double kMaximumTapInterval = 0.35; // seconds from one tap's end to the next's start

    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
};

} // namespace ui
