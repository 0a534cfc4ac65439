#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace contentserver {

// Where stalled answers wait. An answer takes a ticket when it starts; it waits until the gate is
// released after that (releaseStalls) or closed (the server stops), so a release lets go of the
// answers stalled so far and later ones stall again.
class StallGate {
public:
    std::uint64_t ticket() const;
    // Blocks until a release after the ticket was taken, or the gate closes; true when released.
    bool waitForRelease(std::uint64_t ticket);
    void release();
    // Lets every waiter go at once (answering false) and keeps later waits from blocking.
    void close();
    void open();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t releases_ = 0;
    bool closed_ = false;
};

} // namespace contentserver
