#pragma once

#include "platform/ui/Geometry.h"

#include <deque>
#include <type_traits>

namespace ui {

// The last moments of something a gesture follows (a location, a scale), and how fast it changed
// over them: a finger that stopped before lifting has no velocity.
template <typename T>
class RecentMotion {
public:
    explicit RecentMotion(double window) : window_(window) {}

    void add(T value, double time)
    {
        samples_.push_back({value, time});
        while (samples_.front().time < time - window_)
            samples_.pop_front();
    }
    void clear() { samples_.clear(); }

    // Change per second from the oldest kept sample to the newest; zero without elapsed time.
    T velocity() const
    {
        if (samples_.size() < 2)
            return T{};
        const Sample& oldest = samples_.front();
        const Sample& newest = samples_.back();
        double elapsed = newest.time - oldest.time;
        if (elapsed <= 0)
            return T{};
        if constexpr (std::is_same_v<T, Point>)
            return {float((newest.value.x - oldest.value.x) / elapsed), float((newest.value.y - oldest.value.y) / elapsed)};
        else
            return T((newest.value - oldest.value) / elapsed);
    }

private:
    struct Sample {
        T value;
        double time = 0;
    };
    double window_;
    std::deque<Sample> samples_;
};

} // namespace ui
