#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <functional>
#include <memory>

namespace host {

using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

// What an application's main interface names: the delegate for phones and the one for tablets. The
// host makes the one that fits the device and supplies it with a window over the whole screen.
struct MainInterface {
    DelegateFactory phoneDelegate;
    DelegateFactory padDelegate;
};

// The process's main: parses the command line, sets up the device's screen, the folders and the
// clock, makes the application with the delegate, and runs it in the desktop window or headless
// (running the script). Returns the exit status.
int applicationMain(int argc, char** argv, const DelegateFactory& makeDelegate);
int applicationMain(int argc, char** argv, const MainInterface& mainInterface);

} // namespace host
