/*
 * Turns touch records into one line of text, such as "1 began 10,20; 1 ended 30,20", for tests to
 * compare whole.
 */
#include "tests/host/desktop/TouchRecorder.h"

#include <cstdio>

namespace hosttest {

namespace {
const char* phaseName(ui::TouchPhase phase)
{
    switch (phase) {
    case ui::TouchPhase::Began: return "began";
    case ui::TouchPhase::Moved: return "moved";
    case ui::TouchPhase::Stationary: return "stationary";
    case ui::TouchPhase::Ended: return "ended";
    case ui::TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}
} // namespace

std::string trace(const std::vector<TouchRecorder::Record>& records, std::size_t from, std::size_t count)
{
    std::string text;
    // Compares i - from with count, because from + count would overflow with the default count,
    // the largest size_t. A start past the end gives an empty string.
    for (std::size_t i = from; i < records.size() && i - from < count; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%s%d %s %g,%g", text.empty() ? "" : "; ", records[i].finger,
                      phaseName(records[i].phase), double(records[i].location.x), double(records[i].location.y));
        text += line;
    }
    return text;
}

} // namespace hosttest
