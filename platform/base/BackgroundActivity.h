#pragma once

#include <chrono>

namespace base {

// Counts work that runs off the main thread and will report back to it (queued operations,
// transfers). A host running on a virtual clock waits for it to settle before moving time on, so
// that a scripted run sees background work complete as if it were instant.
class BackgroundActivity {
public:
    // While a token lives, the activity counts as busy.
    class Token {
    public:
        Token();
        ~Token();
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
    };

    static int busyCount();
    // Waits until nothing is busy or the time-out passes; true when idle.
    static bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Wakes waiters when something other than the count changed (a task was posted to the main thread).
    static void notifyChange();
    // Waits for the count to change or a notification, at most timeout.
    static void waitForChange(std::chrono::milliseconds timeout);
};

} // namespace base
