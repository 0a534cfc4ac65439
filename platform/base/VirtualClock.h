#pragma once

#include "platform/base/Clock.h"

#include <atomic>

namespace base {

// A clock that moves only when told. Read from any thread; moved from the main thread.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double start = 0) : now_(start) {}

    double now() const override { return now_.load(); }
    // Never moves backwards.
    void advanceTo(double time);
    void advance(double seconds) { advanceTo(now() + seconds); }

private:
    std::atomic<double> now_;
};

} // namespace base
