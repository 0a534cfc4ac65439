#pragma once

#include "platform/base/VirtualClock.h"

#include <memory>

namespace ui {
class ApplicationDelegate;
}

namespace host {

// The process set up to run the application without a display: Qt's offscreen platform (text
// drawing needs a GUI application object), a clean run loop driven by a virtual clock, a fresh
// application object, and a photo library answered by the queued picker answers. Tests make one
// in-process; the headless host makes one per run. Ending it terminates the application and puts
// the system clock back.
class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    base::VirtualClock& clock() { return *clock_; }

    // Makes the application with the delegate: launch, become active, then lets posted and
    // background work of the launch settle.
    void launch(std::shared_ptr<ui::ApplicationDelegate> delegate);

private:
    std::shared_ptr<base::VirtualClock> clock_;
};

} // namespace host
