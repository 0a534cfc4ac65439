#pragma once

// Internal to the platform layer: application code never includes it.

namespace base {

// Qt's application object for a process whose host has made none yet (tests in-process, a
// transfer started before any window): an offscreen GUI application, so that fonts, pictures and
// the network all work in it. Made once and kept until exit, as Qt does not like its application
// object made twice.
class OffscreenApplication {
public:
    // Main thread. True when the process has a GUI application object afterwards; a plain core
    // application someone else made is left as it is.
    static bool ensure();
};

} // namespace base
