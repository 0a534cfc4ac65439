#pragma once

#include <memory>

namespace base {

// Seconds on a monotonic scale. The run loop, timers, animations and gestures read time only here,
// so that the headless host and the tests can replace it with a virtual clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

    static const Clock& current();
    // Null puts the system clock back.
    static void setCurrent(std::shared_ptr<const Clock> clock);
};

} // namespace base
