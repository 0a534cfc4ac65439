#include "platform/base/OffscreenApplication.h"

#include <QGuiApplication>

#include <cstdlib>

namespace base {

bool OffscreenApplication::ensure()
{
    if (auto* existing = QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(existing) != nullptr;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps references to both for the object's lifetime.
    static int argc = 1;
    static char name[] = "offscreen";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return true;
}

} // namespace base
