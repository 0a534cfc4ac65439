#pragma once

// Host-internal: application code never includes this.

#include "platform/host/DesktopIdentity.h"

#include <QIcon>

class QWindow;

namespace host {

// Gives the process and its window the program's identity on the desktop.
class DesktopWindowIdentity {
public:
    // The bundle's picture when it is one, else the theme's icon named after the desktop entry
    // (null when neither is there).
    static QIcon icon(const DesktopIdentity& identity);
    // The desktop entry's name for the process, and the icon for the window.
    static void apply(const DesktopIdentity& identity, QWindow& window);
};

} // namespace host
