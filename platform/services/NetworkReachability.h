#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include <functional>

namespace services {

// Whether the network can be reached now. The host installs the check (the desktop: a network
// interface that is up and is not the loopback; the headless host: a switch, on by default);
// with none installed, the network counts as unreachable.
class NetworkReachability {
public:
    static bool isReachable();
    // Empty removes it.
    static void install(std::function<bool()> check);
};

} // namespace services
