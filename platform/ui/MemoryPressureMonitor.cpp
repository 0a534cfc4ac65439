/*
 * Watches the process's memory from the main run loop and sends the application a memory warning
 * when it reaches a moving threshold. Each observed pass goes through a cheap time test before the
 * memory is read. All state sits in one file-wide Monitor, which install() and uninstall() start
 * afresh.
 */
#include "platform/ui/MemoryPressureMonitor.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"

#include <cstdio>
#include <cstring>

namespace ui {

namespace {

struct Monitor {
    std::size_t budget = 0;
    std::size_t nextWarningAt = 0;
    // Empty until the first check, which makes that check due at once.
    std::optional<double> lastCheck;
    std::optional<double> lastWarning;
    MemoryPressureMonitor::ResidentSource source;
};

Monitor monitor;

// "RssAnon:   12345 kB" from /proc/self/status.
std::optional<std::size_t> anonymousResidentBytes()
{
    // Where this cannot be opened there is no figure, and checkNow() then leaves everything as it
    // was.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return std::nullopt;
    char line[256];
    std::optional<std::size_t> bytes;
    while (std::fgets(line, sizeof line, status)) {
        unsigned long kilobytes = 0;
        if (std::strncmp(line, "RssAnon:", 8) == 0 && std::sscanf(line + 8, "%lu", &kilobytes) == 1) {
            bytes = static_cast<std::size_t>(kilobytes) * 1024;
            break;
        }
    }
    std::fclose(status);
    return bytes;
}

double now()
{
    return base::Clock::current().now();
}

} // namespace

void MemoryPressureMonitor::install(std::size_t budgetBytes)
{
    // A source set before install() survives the reset; uninstall() drops it.
    auto source = std::move(monitor.source);
    monitor = {};
    monitor.budget = budgetBytes;
    monitor.nextWarningAt = budgetBytes;
    monitor.source = std::move(source);
    base::RunLoop::main().setPassObserver([] { checkIfDue(); });
}

void MemoryPressureMonitor::uninstall()
{
    monitor = {};
    base::RunLoop::main().setPassObserver({});
}

void MemoryPressureMonitor::setResidentSource(ResidentSource source)
{
    monitor.source = std::move(source);
}

std::optional<std::size_t> MemoryPressureMonitor::residentBytes()
{
    return monitor.source ? monitor.source() : anonymousResidentBytes();
}

void MemoryPressureMonitor::checkIfDue()
{
    double at = now();
    // A clock that went back (one clock put in place of another) counts as due.
    if (monitor.lastCheck && at >= *monitor.lastCheck && at - *monitor.lastCheck < kCheckInterval)
        return;
    monitor.lastCheck = at;
    checkNow();
}

void MemoryPressureMonitor::checkNow()
{
    if (monitor.budget == 0)
        return;
    auto resident = residentBytes();
    if (!resident)
        return;
    // With a budget of 100 MB, falling below 80 MB puts the threshold back to 100 MB. Between 80
    // MB and the threshold nothing changes, so small swings around the budget do not cause
    // repeated warnings.
    if (*resident < monitor.budget * kRearmFraction) {
        monitor.nextWarningAt = monitor.budget;
        return;
    }
    if (*resident < monitor.nextWarningAt)
        return;
    double at = now();
    // Returns without touching the threshold, so memory that is still high is warned about at a
    // check after the interval.
    if (monitor.lastWarning && at >= *monitor.lastWarning && at - *monitor.lastWarning < kQuietInterval)
        return;
    // Recorded before the warning goes out, so a check made while the application responds finds
    // the quiet interval running.
    monitor.lastWarning = at;
    // What stays above the budget after a warning is what the screens could not give back: the next
    // warning waits for a quarter of the budget more.
    monitor.nextWarningAt = std::max(monitor.budget, *resident + monitor.budget / 4);
    Application::shared().receiveMemoryWarning();
}

} // namespace ui
