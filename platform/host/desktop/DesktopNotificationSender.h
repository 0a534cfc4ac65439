#pragma once

// Host-internal: application code never includes this.

#include <string>

namespace host {

// The sending side of `--notify TEXT`: hands the text to the instance running over the same data
// folder (DesktopNotificationServer) and waits for it to take it.
class DesktopNotificationSender {
public:
    // False, with the reason, when no instance runs there or it did not take the text.
    static bool send(const std::string& text, std::string* error);
};

} // namespace host
