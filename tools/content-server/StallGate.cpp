/*
 * Counts releases under a mutex and compares the count with a waiter's ticket, so a release made
 * before the wait begins is not missed. Once closed, waits answer false even after a release.
 */
#include "StallGate.h"

namespace contentserver {

std::uint64_t StallGate::ticket() const
{
    std::lock_guard lock(mutex_);
    return releases_;
}

bool StallGate::waitForRelease(std::uint64_t ticket)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || releases_ != ticket; });
    return !closed_;
}

void StallGate::release()
{
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    changed_.notify_all();
}

void StallGate::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

void StallGate::open()
{
    std::lock_guard lock(mutex_);
    closed_ = false;
}

} // namespace contentserver
