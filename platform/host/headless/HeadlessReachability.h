#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

namespace host {

// The network of a run without a display: reachable unless switched off. The headless session
// installs it (reachable) as services::NetworkReachability's check. Scenarios:
// "network reachable|unreachable".
class HeadlessReachability {
public:
    static void install();
    static void setReachable(bool reachable);
    static bool isReachable();
};

} // namespace host
