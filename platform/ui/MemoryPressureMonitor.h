#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace ui {

// Plays the phone's part when memory runs low: when the memory the process could give back (its
// anonymous resident memory: pictures, views, caches; not the mapped libraries and fonts) passes the
// budget, the application gets a memory warning, and the screens drop what they can make again. It
// looks after run-loop passes that did work, at most every kCheckInterval seconds of the clock, so an
// idle application is never woken for it. After a warning it waits kQuietInterval and, while the
// memory stays above the budget, for a quarter of the budget more before warning again; it warns
// afresh once the memory has fallen below kRearmFraction of the budget.
class MemoryPressureMonitor {
public:
    MemoryPressureMonitor() = delete;

    static constexpr double kCheckInterval = 0.5;
    static constexpr double kQuietInterval = 2;
    static constexpr double kRearmFraction = 0.8;

    using ResidentSource = std::function<std::optional<std::size_t>()>;

    static void install(std::size_t budgetBytes);
    static void uninstall();
    // The check itself, done now whatever the check interval says (tests).
    static void checkNow();
    static std::optional<std::size_t> residentBytes();
    // Where the resident figure comes from (tests); an empty source puts the process's own back.
    static void setResidentSource(ResidentSource source);

private:
    static void checkIfDue();
};

} // namespace ui
