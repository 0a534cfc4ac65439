#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace contentserver {

// The most recent request lines, oldest first. Bounded, so that a server running for days does not
// keep every request it ever had. Safe on any thread.
class RequestLog {
public:
    static constexpr std::size_t kKeptLines = 10'000;

    void record(std::string line);
    std::vector<std::string> lines() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

} // namespace contentserver
