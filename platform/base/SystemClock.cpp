/*
 * Measures elapsed seconds from one start point that all instances in the process share.
 */
#include "platform/base/SystemClock.h"

#include <chrono>

namespace base {

double SystemClock::now() const
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace base
