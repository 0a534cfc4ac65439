#pragma once

#include "platform/host/DesktopIdentity.h"
#include "platform/ui/ApplicationDelegate.h"

#include <functional>
#include <memory>
#include <string>

namespace host {

using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

// What an application's main interface names: the delegate for phones and the one for tablets. The
// host makes the one that fits the device and supplies it with a window over the whole screen.
struct MainInterface {
    DelegateFactory phoneDelegate;
    DelegateFactory padDelegate;
    // The desktop entry's name ("org.example.Program"): the desktop matches the window to it.
    std::string desktopFileName;
    // The window's icon, a picture of the bundle; without one the theme's icon of desktopFileName.
    std::string iconFile;
};

// The process's main: parses the command line, sets up the device's screen, the folders and the
// clock, makes the application with the delegate, and runs it in the desktop window or headless
// (running the script). Returns the exit status.
int applicationMain(int argc, char** argv, const DelegateFactory& makeDelegate, const DesktopIdentity& identity = {});
int applicationMain(int argc, char** argv, const MainInterface& mainInterface);

} // namespace host
