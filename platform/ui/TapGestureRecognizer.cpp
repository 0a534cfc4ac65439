/*
 * Counts taps from touch events and decides when a series succeeds or fails. Fingers that come
 * down are gathered into one tap until all have lifted; tapCompleted then ends the gesture or
 * starts a timer for the next tap. The state stays Possible between taps, so the tap count and the
 * last tap's place and end time carry the series from one touch to the next.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
float distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

TapGestureRecognizer::~TapGestureRecognizer()
{
    // The timer's callback holds a bare this, so it must not outlive the recognizer.
    stopWaiting();
}

bool TapGestureRecognizer::canPrevent(const GestureRecognizer& other) const
{
    // With two taps required here, a recognizer that needs one or two can be prevented, one that
    // needs three cannot.
    if (auto* tap = dynamic_cast<const TapGestureRecognizer*>(&other))
        return tap != this && tap->numberOfTapsRequired() <= tapsRequired_;
    return GestureRecognizer::canPrevent(other);
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    if (state() != GestureState::Possible || touches.empty())
        return;
    if (touchesInTap_ == 0 && tapsRecognized_ > 0)
        startSeriesAgainUnlessNextTapFits(touches.front()->locationInWindow());
    for (auto* touch : touches) {
        starts_.emplace_back(touch, touch->locationInWindow());
        // Counts fingers that came down and does not drop when one lifts, so fingers may land one
        // after another while another stays down.
        ++touchesInTap_;
    }
    trackTouches(touches);
    if (touchesInTap_ > touchesRequired_)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    for (auto* touch : trackedAmong(touches)) {
        if (distance(touch->locationInWindow(), startOf(touch)) > kAllowableMovement) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    auto mine = trackedAmong(touches);
    if (mine.empty())
        return;
    untrackTouches(mine);
    if (numberOfTouches() == 0 && state() == GestureState::Possible)
        tapCompleted();
}

void TapGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&)
{
    untrackTouches(touches);
    setState(GestureState::Failed);
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    stopWaiting();
    tapsRecognized_ = 0;
    touchesInTap_ = 0;
    starts_.clear();
}

// The timer may not have had its turn (a host that feeds touches without running timers): a tap
// that comes too late or too far away begins a new series rather than continuing the old one.
void TapGestureRecognizer::startSeriesAgainUnlessNextTapFits(Point location)
{
    bool tooLate = base::Clock::current().now() - lastTapEnd_ > kMaximumTapInterval;
    bool tooFar = distance(location, lastTapLocation_) > kMaximumTapDistance;
    // Stopped whichever way the check went: the next tap has begun, and the timer must not end the
    // series during it.
    stopWaiting();
    if (tooLate || tooFar)
        tapsRecognized_ = 0;
}

void TapGestureRecognizer::tapCompleted()
{
    // Too few fingers is known only here, after the last one lifted; too many already failed in
    // touchesBegan.
    if (touchesInTap_ < touchesRequired_) {
        setState(GestureState::Failed);
        return;
    }
    ++tapsRecognized_;
    // Taken before starts_ is cleared. Two fingers that came down at x 100 and 140 give 120,
    // wherever they lifted.
    lastTapLocation_ = centreOfTapStarts();
    lastTapEnd_ = base::Clock::current().now();
    touchesInTap_ = 0;
    starts_.clear();
    // Not a test for equality, since the required number can be lowered in the middle of a series.
    if (tapsRecognized_ >= tapsRequired_)
        setState(GestureState::Ended);
    else
        waitForNextTap();
}

void TapGestureRecognizer::waitForNextTap()
{
    stopWaiting();
    nextTapTimer_ =
        base::Timer::scheduledTimer(kMaximumTapInterval, false, [this](base::Timer&) { nextTapTimedOut(); });
}

void TapGestureRecognizer::stopWaiting()
{
    if (auto timer = std::exchange(nextTapTimer_, nullptr))
        timer->invalidate();
}

// No touches are down while it waits, so nothing else will reset it.
void TapGestureRecognizer::nextTapTimedOut()
{
    nextTapTimer_ = nullptr;
    if (state() != GestureState::Possible || touchesInTap_ > 0)
        return;
    setState(GestureState::Failed);
    reset();
}

Point TapGestureRecognizer::startOf(const Touch* touch) const
{
    auto it = std::find_if(starts_.begin(), starts_.end(), [&](const auto& start) { return start.first == touch; });
    // An unknown touch gets its present place, which touchesMoved sees as no movement.
    return it == starts_.end() ? touch->locationInWindow() : it->second;
}

Point TapGestureRecognizer::centreOfTapStarts() const
{
    if (starts_.empty())
        return lastTapLocation_;
    Point sum;
    for (const auto& [touch, start] : starts_) {
        sum.x += start.x;
        sum.y += start.y;
    }
    return {sum.x / float(starts_.size()), sum.y / float(starts_.size())};
}

} // namespace ui
