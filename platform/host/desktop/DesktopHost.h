#pragma once

#include "platform/host/ApplicationMain.h"

namespace host {

// Runs the application in one real window that shows the device's screen, until it is closed.
class DesktopHost {
public:
    static int run(int argc, char** argv, const DelegateFactory& makeDelegate, const DesktopIdentity& identity = {});
};

} // namespace host
