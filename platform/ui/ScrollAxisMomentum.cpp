#include "platform/ui/ScrollAxisMomentum.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Below this speed (points per second) coasting stops: it moves less than a tenth of a point a frame.
constexpr double kRestingSpeed = 6;
// The spring lets go this close to the edge, this slowly, and the content is put on the edge.
constexpr double kSpringRestingDistance = 0.5;
constexpr double kSpringRestingSpeed = 20;

double coastingExponent()
{
    return 1000 * std::log(ScrollAxisMomentum::kDecelerationRate);
}
} // namespace

ScrollAxisMomentum::ScrollAxisMomentum(float position, float velocity, float minimum, float maximum, bool bounces)
    : position_(position), velocity_(velocity), minimum_(minimum), maximum_(std::max(minimum, maximum)),
      bounces_(bounces)
{
    if (isOutside(position_)) {
        // Released past an edge: only a push further out adds to the spring; a push inwards
        // would make it overshoot into the content and come back.
        double outwards = position_ < minimum_ ? std::min(velocity_, 0.0) : std::max(velocity_, 0.0);
        startSpringOrStop(outwards);
    } else if (std::abs(velocity_) < kRestingSpeed || (!bounces_ && isPushingOutOfEdge())) {
        restAt(position_);
    }
}

void ScrollAxisMomentum::advance(double seconds)
{
    if (seconds <= 0)
        return;
    if (phase_ == Phase::Coasting)
        coast(seconds);
    else if (phase_ == Phase::Springing)
        spring(seconds);
}

void ScrollAxisMomentum::coast(double seconds)
{
    double k = coastingExponent();
    double decay = std::exp(k * seconds);
    position_ += velocity_ * (decay - 1) / k;
    velocity_ *= decay;
    if (isOutside(position_))
        startSpringOrStop(velocity_);
    else if (std::abs(velocity_) < kRestingSpeed)
        restAt(position_);
}

void ScrollAxisMomentum::startSpringOrStop(double velocity)
{
    double edge = nearestEdge(position_);
    if (!bounces_) {
        restAt(edge);
        return;
    }
    phase_ = Phase::Springing;
    springEdge_ = edge;
    springDisplacement_ = position_ - edge;
    springVelocity_ = velocity;
    springTime_ = 0;
    velocity_ = velocity;
}

// A critically damped spring: d(t) = (d0 + (v0 + w d0) t) e^(-w t).
void ScrollAxisMomentum::spring(double seconds)
{
    springTime_ += seconds;
    double w = kSpringStiffness, t = springTime_, d0 = springDisplacement_, v0 = springVelocity_;
    double fade = std::exp(-w * t);
    double displacement = (d0 + (v0 + w * d0) * t) * fade;
    velocity_ = (v0 - w * (v0 + w * d0) * t) * fade;
    position_ = springEdge_ + displacement;
    if (std::abs(displacement) < kSpringRestingDistance && std::abs(velocity_) < kSpringRestingSpeed)
        restAt(springEdge_);
}

void ScrollAxisMomentum::restAt(double position)
{
    position_ = position;
    velocity_ = 0;
    phase_ = Phase::Resting;
}

} // namespace ui
