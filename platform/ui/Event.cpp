/*
 * Lists an event's touches as plain pointers, valid only while the event or another owner keeps
 * the touches alive.
 */
#include "platform/ui/Event.h"

namespace ui {

TouchSet Event::allTouches() const
{
    TouchSet all;
    for (const auto& touch : touches_)
        all.push_back(touch.get());
    return all;
}

TouchSet Event::touchesForView(const View* view) const
{
    TouchSet found;
    for (const auto& touch : touches_) {
        if (touch->view() == view)
            found.push_back(touch.get());
    }
    return found;
}

} // namespace ui
