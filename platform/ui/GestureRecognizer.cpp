/*
 * Holds the state machine and touch bookkeeping that concrete gestures build on. Touch events
 * update the tracked set, and a subclass reports progress through setState, which asks the
 * delegate and the arbiter before a gesture starts and then runs the actions. A finished
 * recognizer ignores further states until reset puts it back to Possible.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action)
{
    addAction(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action)
{
    // An empty std::function would throw when called, so it is never stored; this is what makes
    // the constructor's default argument work.
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        return;
    // Cancelling comes before the reset so that the actions still see the Cancelled state and the
    // touches' location.
    forceCancel();
    reset();
}

Point GestureRecognizer::locationInView(const View* view) const
{
    Point inWindow = touches_.empty() ? lastCentroidInWindow_ : centroidInWindow();
    return view ? view->convertPointFrom(inWindow, nullptr) : inWindow;
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    trackTouches(touches);
}

// Nothing to record, because the centroid reads each touch's current location when asked.
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    untrackTouches(touches);
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&)
{
    untrackTouches(touches);
}

void GestureRecognizer::reset()
{
    // Assigned directly, since setState refuses Possible.
    state_ = GestureState::Possible;
    touches_.clear();
    lastCentroidInWindow_ = {};
}

bool GestureRecognizer::hasFinished() const
{
    return state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed;
}

bool GestureRecognizer::canPrevent(const GestureRecognizer& other) const
{
    return &other != this;
}

void GestureRecognizer::forceFail()
{
    if (state_ == GestureState::Possible)
        state_ = GestureState::Failed;
}

void GestureRecognizer::forceCancel()
{
    if (!isActive())
        return;
    state_ = GestureState::Cancelled;
    callActions();
}

// From Possible, Began and Ended need admission, Failed passes straight through, and Changed or
// Cancelled are dropped. A refused Began is stored as Failed without calling the actions. The
// state is stored before the actions run, so they read the new one.
void GestureRecognizer::setState(GestureState state)
{
    if (hasFinished() || state == GestureState::Possible)
        return;
    bool leavesPossible = state_ == GestureState::Possible;
    if (leavesPossible && (state == GestureState::Began || state == GestureState::Ended))
        state = admitted(state);
    else if (leavesPossible && state != GestureState::Failed)
        return; // a continuous gesture changes, ends or is cancelled only after it began
    state_ = state;
    if (state != GestureState::Failed)
        callActions();
}

GestureState GestureRecognizer::admitted(GestureState wanted)
{
    // The delegate is asked first: if it refuses, the arbiter never runs and so makes no
    // competitor fail.
    if (delegate_ && !delegate_->gestureRecognizerShouldBegin(*this))
        return GestureState::Failed;
    if (arbiter_) {
        auto arbiter = arbiter_; // the dispatch may drop it while it decides
        return arbiter(*this, wanted);
    }
    return wanted;
}

bool GestureRecognizer::tracks(const Touch* touch) const
{
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

TouchSet GestureRecognizer::trackedAmong(const TouchSet& touches) const
{
    TouchSet mine;
    for (auto* touch : touches) {
        if (tracks(touch))
            mine.push_back(touch);
    }
    return mine;
}

void GestureRecognizer::trackTouches(const TouchSet& touches)
{
    for (auto* touch : touches) {
        // A touch listed twice would weigh double in the centroid.
        if (touch && !tracks(touch))
            touches_.push_back(touch);
    }
}

void GestureRecognizer::untrackTouches(const TouchSet& touches)
{
    // Touches that belong to others must not overwrite the remembered location.
    if (trackedAmong(touches).empty())
        return;
    // Kept so that the location reported when the gesture ends is where the fingers lifted.
    lastCentroidInWindow_ = centroidInWindow();
    // The centroid had to be taken before this removal. With touches at x 10 and 30, lifting both
    // together remembers 20; lifting them one after the other ends with the last one's position.
    std::erase_if(touches_, [&](Touch* t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

// Converts both ends of the vector and subtracts, which cancels the view's offset but keeps scale
// and rotation. For a view merely placed at (100, 50), (8, 0) maps to (-92, -50) and the origin to
// (-100, -50), so (8, 0) comes back.
Point GestureRecognizer::vectorInView(Point windowVector, const View* view)
{
    if (!view)
        return windowVector;
    Point origin = view->convertPointFrom({0, 0}, nullptr);
    Point end = view->convertPointFrom(windowVector, nullptr);
    return {end.x - origin.x, end.y - origin.y};
}

Point GestureRecognizer::vectorFromView(Point viewVector, const View* view)
{
    if (!view)
        return viewVector;
    Point origin = view->convertPointTo({0, 0}, nullptr);
    Point end = view->convertPointTo(viewVector, nullptr);
    return {end.x - origin.x, end.y - origin.y};
}

Point GestureRecognizer::centroidInWindow() const
{
    if (touches_.empty())
        return lastCentroidInWindow_;
    Point sum;
    for (auto* touch : touches_) {
        Point p = touch->locationInWindow();
        sum.x += p.x;
        sum.y += p.y;
    }
    return {sum.x / float(touches_.size()), sum.y / float(touches_.size())};
}

void GestureRecognizer::callActions()
{
    // Iterating over a copy keeps the loop valid if actions_ reallocates; an action added now
    // first runs at the next call.
    auto actions = actions_; // an action may add another
    for (auto& action : actions)
        action(*this);
}

} // namespace ui
