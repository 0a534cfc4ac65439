#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Small helpers the in-process benchmarks share: pinning, percentiles, the process's memory.
namespace benchsupport {

// Pins the calling thread (and every thread it starts later) to one core: PINDREL_BENCH_CPU when
// set, else the core it runs on. Returns that core.
int pinToOneCore();

// Nearest-rank percentile (fraction 0.5 is the median); 0 for no values.
double percentile(std::vector<double> values, double fraction);

double millisecondsSince(std::chrono::steady_clock::time_point start);
// The calling thread's CPU time so far: unlike the wall clock, it leaves out the time other
// processes had the core.
double threadCpuMilliseconds();

// A "Vm...:" field of /proc/self/status in bytes (VmHWM, VmRSS); null when missing.
std::optional<std::size_t> statusBytes(const std::string& field);
// Starts the peak resident figure (VmHWM) again from the present resident memory, so that work
// done before the measurement does not count.
bool resetPeakResidentMemory();

} // namespace benchsupport
