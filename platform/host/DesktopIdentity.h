#pragma once

#include <string>

namespace host {

// How a desktop names and shows the program; an empty field is left to the desktop.
struct DesktopIdentity {
    // The name of its desktop entry ("org.example.Program", without ".desktop"): launchers and task
    // bars match the window to it, and it names the themed icon when the bundle has none.
    std::string desktopFileName;
    // The window's icon: a picture in the bundle's resource folder.
    std::string iconFile;
};

} // namespace host
