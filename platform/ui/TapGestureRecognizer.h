#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <memory>
#include <utility>
#include <vector>

namespace base {
class Timer;
}

namespace ui {

// Recognizes a number of taps in a row (each a touch that comes down and lifts without moving
// far), with the required number of fingers. Discrete: its action runs once, when it recognizes.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kAllowableMovement = 10;     // points a finger may move within a tap
    static constexpr double kMaximumTapInterval = 0.35; // seconds from one tap's end to the next's start
    static constexpr float kMaximumTapDistance = 20;    // points between one tap and the next of a series

    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }
    // Taps of the present series so far (it waits for the next one while below the number required).
    int numberOfTapsRecognized() const { return tapsRecognized_; }

    // A tap does not make a tap that needs more taps fail: that one waits for its next tap.
    bool canPrevent(const GestureRecognizer& other) const override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void startSeriesAgainUnlessNextTapFits(Point location);
    void tapCompleted();
    void waitForNextTap();
    void stopWaiting();
    void nextTapTimedOut();
    Point startOf(const Touch* touch) const;
    Point centreOfTapStarts() const;

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int tapsRecognized_ = 0;
    int touchesInTap_ = 0;
    std::vector<std::pair<const Touch*, Point>> starts_; // window points where each finger came down
    Point lastTapLocation_;
    double lastTapEnd_ = 0;
    std::shared_ptr<base::Timer> nextTapTimer_;
};

} // namespace ui
