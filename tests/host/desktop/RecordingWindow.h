#pragma once

#include "tests/host/desktop/TouchRecorder.h"

#include <memory>

namespace ui {
class Window;
}

namespace hosttest {

// A key window whose whole area records the touches it is given.
struct RecordingWindow {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TouchRecorder> recorder;

    static RecordingWindow makeKey(ui::Rect bounds);
};

} // namespace hosttest
