#pragma once

#include "platform/base/Clock.h"

namespace base {

// The steady clock of the machine, counted from the first reading.
class SystemClock : public Clock {
public:
    double now() const override;
};

} // namespace base
