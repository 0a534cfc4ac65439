#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <functional>
#include <memory>

namespace host {

using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

// The process's main: parses the command line, sets up the device's screen, the folders and the
// clock, makes the application with the delegate, and runs it in the desktop window or headless
// (running the script). Returns the exit status.
int applicationMain(int argc, char** argv, const DelegateFactory& makeDelegate);

} // namespace host
