#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled) {
        if (isActive())
            forceCancel();
        reset();
    }
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (touches_.empty())
        return {};
    Point sum;
    for (auto* touch : touches_) {
        Point p = touch->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    return {sum.x / float(touches_.size()), sum.y / float(touches_.size())};
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) { trackTouches(touches); }
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) { untrackTouches(touches); }
void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&) { untrackTouches(touches); }

void GestureRecognizer::reset()
{
    state_ = GestureState::Possible;
    touches_.clear();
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
    if (isActive()) {
        state_ = GestureState::Cancelled;
        callActions();
    }
}

void GestureRecognizer::setState(GestureState state)
{
    if (arbiter_ && !arbiter_(*this, state))
        return;
    state_ = state;
    if (state != GestureState::Failed && state != GestureState::Possible)
        callActions();
}

void GestureRecognizer::trackTouches(const TouchSet& touches)
{
    for (auto* touch : touches) {
        if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end())
            touches_.push_back(touch);
    }
}

void GestureRecognizer::untrackTouches(const TouchSet& touches)
{
    std::erase_if(touches_, [&](Touch* t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void GestureRecognizer::callActions()
{
    auto actions = actions_;
    for (auto& action : actions)
        action(*this);
}

} // namespace ui
