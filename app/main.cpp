// The pindrel executable: the main interface of the phone and of the tablet, each naming its
// application delegate; the host picks the one that fits the device and supplies the window.

#include "core/PindrelAppDelegate_iPad.h"
#include "core/PindrelAppDelegate_iPhone.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/ApplicationMain.h"

#include <memory>

int main(int argc, char** argv)
{
    base::StandardPaths::setApplicationName("Pindrel");
    host::MainInterface mainInterface{
        [] { return std::make_shared<PindrelAppDelegate_iPhone>(); },
        [] { return std::make_shared<PindrelAppDelegate_iPad>(); },
        "app.pindrel.Pindrel",
        "AppIcon.png",
    };
    return host::applicationMain(argc, argv, mainInterface);
}
