#pragma once

// Host-internal: application code never includes this.

namespace host {

// The desktop's network counts as reachable while an interface other than the loopback is up
// and running and has an address.
class DesktopReachability {
public:
    static bool isReachable();
};

} // namespace host
