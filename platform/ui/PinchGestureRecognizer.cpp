/*
 * Measures a pinch as the ratio of the present finger distance to a reference distance, times the
 * scale held at that reference. The second finger down sets the reference; moves then count once
 * the distance has changed by kHysteresis. Each scale is computed afresh from the reference, so
 * rounding does not build up from move to move.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Two fingers on one spot have no distance to divide by.
constexpr float kSmallestDistance = 1;
} // namespace

// Rebases the measurement: with fingers 150 apart, setScale(1) makes 150 the reference, so 300
// apart gives 2. Old samples go, as the jump would count as speed.
void PinchGestureRecognizer::setScale(float scale)
{
    scale_ = scale;
    scaleAtReference_ = scale;
    referenceDistance_ = numberOfTouches() == 2 ? fingerDistance() : referenceDistance_;
    motion_.clear();
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (hasFinished() || numberOfTouches() >= 2)
        return;
    std::size_t room = std::min(touches.size(), 2 - numberOfTouches());
    TouchSet adopted(touches.begin(), touches.begin() + std::ptrdiff_t(room));
    trackTouches(adopted);
    if (numberOfTouches() == 2)
        startMeasuring(event.timestamp());
}

void PinchGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (numberOfTouches() < 2 || trackedAmong(touches).empty())
        return;
    if (isActive()) {
        followDistance(event.timestamp());
        setState(GestureState::Changed);
    } else if (std::abs(fingerDistance() - startDistance_) >= kHysteresis) {
        // Still measured from the start, not the threshold: 100 growing to 104 begins at 1.04.
        followDistance(event.timestamp());
        setState(GestureState::Began);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    auto mine = trackedAmong(touches);
    if (mine.empty())
        return;
    // scale_ stays as it was, so the final action reads the last scale. Before the pinch begins, a
    // remaining finger may be joined by a new one, which restarts the measuring.
    untrackTouches(mine);
    if (isActive())
        setState(GestureState::Ended);
    else if (numberOfTouches() == 0)
        setState(GestureState::Failed);
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&)
{
    auto mine = trackedAmong(touches);
    if (mine.empty())
        return;
    untrackTouches(mine);
    setState(isActive() ? GestureState::Cancelled : GestureState::Failed);
}

void PinchGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    scale_ = 1;
    startDistance_ = referenceDistance_ = 0;
    scaleAtReference_ = 1;
    motion_.clear();
}

float PinchGestureRecognizer::fingerDistance() const
{
    const auto& touches = trackedTouches();
    if (touches.size() < 2)
        return 0;
    Point a = touches[0]->locationInWindow(), b = touches[1]->locationInWindow();
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::startMeasuring(double time)
{
    startDistance_ = referenceDistance_ = fingerDistance();
    scale_ = scaleAtReference_ = 1;
    motion_.clear();
    motion_.add(scale_, time);
}

void PinchGestureRecognizer::followDistance(double time)
{
    scale_ = scaleAtReference_ * fingerDistance() / std::max(referenceDistance_, kSmallestDistance);
    motion_.add(scale_, time);
}

} // namespace ui
