/*
 * Builds a window filled by a touch recorder of the same bounds, then makes it key and visible.
 */
#include "tests/host/desktop/RecordingWindow.h"

#include "platform/ui/Window.h"

namespace hosttest {

RecordingWindow RecordingWindow::makeKey(ui::Rect bounds)
{
    RecordingWindow made{std::make_shared<ui::Window>(bounds), std::make_shared<TouchRecorder>(bounds)};
    made.window->setRootView(made.recorder);
    made.window->makeKeyAndVisible();
    return made;
}

} // namespace hosttest
