/*
 * Keeps request lines under one mutex, dropping the oldest past the limit, and hands readers a
 * copy of them.
 */
#include "RequestLog.h"

namespace contentserver {

void RequestLog::record(std::string line)
{
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    if (lines_.size() > kKeptLines)
        lines_.pop_front();
}

std::vector<std::string> RequestLog::lines() const
{
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

} // namespace contentserver
