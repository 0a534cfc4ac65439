#pragma once

#include <cstddef>
#include <optional>

namespace ui {

// Plays the phone's part when memory runs low: when the process's resident memory passes the
// budget, the application gets a memory warning (screens then drop what they can make again). It
// looks after run-loop passes that did work, at most twice a second of the clock, so an idle
// application is never woken for it; after a warning it waits for the memory to grow by another
// step before warning again.
class MemoryPressureMonitor {
public:
    MemoryPressureMonitor() = delete;

    static constexpr double kCheckInterval = 0.5;

    static void install(std::size_t budgetBytes);
    static void uninstall();
    // The check itself, done now whatever the interval says (tests).
    static void checkNow();
    static std::optional<std::size_t> residentBytes();

private:
    static void checkIfDue();
};

} // namespace ui
