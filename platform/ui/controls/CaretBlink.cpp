/*
 * Holds one shown flag that a ticker flips, and reports real changes through a callback; stopping
 * and restarting both bring it back to shown.
 */
#include "platform/ui/controls/CaretBlink.h"

namespace ui {

CaretBlink::CaretBlink(std::function<void()> changed) : changed_(std::move(changed)) {}

void CaretBlink::setRunning(bool running)
{
    if (running == isRunning())
        return;
    ticker_.setRunning(running);
    if (!running)
        setShown(true);
}

void CaretBlink::restart()
{
    setShown(true);
    ticker_.restart();
}

void CaretBlink::toggle()
{
    setShown(!shown_);
}

void CaretBlink::setShown(bool shown)
{
    if (shown == shown_)
        return;
    // Stored before the callback runs, so isShown() already gives the new state there.
    shown_ = shown;
    if (changed_)
        changed_();
}

} // namespace ui
