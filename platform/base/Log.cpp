/*
 * Sends each line to the installed sink, or to standard error without one. The sink runs with the
 * mutex held, so it must not call Log itself.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <mutex>

namespace base {

namespace {
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}
} // namespace

void Log::line(const std::string& text)
{
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

} // namespace base
