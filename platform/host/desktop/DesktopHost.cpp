#include "platform/host/desktop/DesktopHost.h"

#include <cstdio>

namespace host {

// Placeholder until the window host lands.
int DesktopHost::run(int, char**, const HostOptions&, const DelegateFactory&)
{
    std::fprintf(stderr, "the desktop window is not available yet; use --headless\n");
    return 1;
}

} // namespace host
