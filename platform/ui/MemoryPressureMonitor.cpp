#include "platform/ui/MemoryPressureMonitor.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace ui {

namespace {

// Decoded pictures are megabytes each: allocated and freed as their own mappings, so that the memory
// a warning frees goes back to the system at once instead of staying in the heap.
constexpr int kLargeAllocation = 256 * 1024;

struct Monitor {
    std::size_t budget = 0;
    std::size_t nextWarningAt = 0;
    double lastCheck = -1;
};

Monitor monitor;

} // namespace

void MemoryPressureMonitor::install(std::size_t budgetBytes)
{
    mallopt(M_MMAP_THRESHOLD, kLargeAllocation);
    monitor = {budgetBytes, budgetBytes, -1};
    base::RunLoop::main().setPassObserver([] { checkIfDue(); });
}

void MemoryPressureMonitor::uninstall()
{
    monitor = {};
    base::RunLoop::main().setPassObserver({});
}

void MemoryPressureMonitor::checkIfDue()
{
    double now = base::Clock::current().now();
    if (monitor.lastCheck >= 0 && now - monitor.lastCheck < kCheckInterval)
        return;
    monitor.lastCheck = now;
    checkNow();
}

void MemoryPressureMonitor::checkNow()
{
    if (monitor.budget == 0)
        return;
    auto resident = residentBytes();
    if (!resident)
        return;
    if (*resident < monitor.budget) {
        monitor.nextWarningAt = monitor.budget;
        return;
    }
    if (*resident < monitor.nextWarningAt)
        return;
    // Memory still above the budget after a warning is what the screens could not give back; warn
    // again only once a quarter of the budget more has been taken.
    monitor.nextWarningAt = *resident + monitor.budget / 4;
    Application::shared().receiveMemoryWarning();
}

std::optional<std::size_t> MemoryPressureMonitor::residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return std::nullopt;
    unsigned long pages = 0;
    unsigned long residentPages = 0;
    int read = std::fscanf(statm, "%lu %lu", &pages, &residentPages);
    std::fclose(statm);
    if (read != 2)
        return std::nullopt;
    return static_cast<std::size_t>(residentPages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace ui
