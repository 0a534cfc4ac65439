#pragma once

namespace ui {

// The motion of one axis of a scroll view's content after the finger lifted: it coasts on with
// the usual deceleration (the speed falls to 0.998 of itself every millisecond) and, past an
// edge of the content, either stops there or is pulled back by a critically damped spring.
class ScrollAxisMomentum {
public:
    // The speed kept per millisecond while coasting.
    static constexpr double kDecelerationRate = 0.998;
    // How stiff the spring that pulls the content back inside is (per second).
    static constexpr double kSpringStiffness = 12;

    // position and velocity (points, points per second) of the content offset; [minimum, maximum]
    // is the range the offset may rest in.
    ScrollAxisMomentum(float position, float velocity, float minimum, float maximum, bool bounces);

    void advance(double seconds);
    float position() const { return float(position_); }
    bool isAtRest() const { return phase_ == Phase::Resting; }

private:
    enum class Phase { Coasting, Springing, Resting };

    void coast(double seconds);
    void spring(double seconds);
    void startSpringOrStop(double velocity);
    void restAt(double position);
    bool isPushingOutOfEdge() const
    {
        return (position_ <= minimum_ && velocity_ < 0) || (position_ >= maximum_ && velocity_ > 0);
    }
    bool isOutside(double position) const { return position < minimum_ || position > maximum_; }
    double nearestEdge(double position) const { return position < minimum_ ? minimum_ : maximum_; }

    double position_;
    double velocity_;
    double minimum_;
    double maximum_;
    bool bounces_;
    Phase phase_ = Phase::Coasting;
    // The spring's state when it took over, and the time it has run since.
    double springEdge_ = 0;
    double springDisplacement_ = 0;
    double springVelocity_ = 0;
    double springTime_ = 0;
};

} // namespace ui
