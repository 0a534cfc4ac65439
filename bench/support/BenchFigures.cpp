/*
 * Gives benchmarks a steady core, wall and CPU timings, percentiles and the kernel's own memory
 * figures for this process. For the peak of one piece of work, call resetPeakResidentMemory()
 * before it and read VmHWM through statusBytes() after it.
 */
#include "bench/support/BenchFigures.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace benchsupport {

int pinToOneCore()
{
    int cpu = sched_getcpu();
    if (const char* asked = std::getenv("PINDREL_BENCH_CPU"))
        cpu = std::atoi(asked);
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::perror("sched_setaffinity");
    return cpu;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Ranks count from 1: ten values at 0.5 give rank 5, index 4, and fraction 0 is raised to rank
    // 1.
    auto rank = std::size_t(std::max(1.0, std::ceil(fraction * double(values.size()))));
    return values[std::min(rank, values.size()) - 1];
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::optional<std::size_t> statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches at the line's start, with the colon, so a field name cannot match a longer one
        // it begins.
        if (line.rfind(field + ":", 0) != 0)
            continue;
        std::istringstream values(line.substr(field.size() + 1));
        std::size_t kilobytes = 0;
        if (values >> kilobytes)
            return kilobytes * 1024;
    }
    return std::nullopt;
}

bool resetPeakResidentMemory()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // Forces the write out now, so a refusal by the kernel shows in the stream state returned
    // below.
    clearRefs.flush();
    return bool(clearRefs);
}

} // namespace benchsupport
