/*
 * Moves the clock's time forward; an earlier or equal time changes nothing.
 */
#include "platform/base/VirtualClock.h"

namespace base {

void VirtualClock::advanceTo(double time)
{
    if (time > now_.load())
        now_.store(time);
}

} // namespace base
