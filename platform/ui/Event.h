#pragma once

#include "platform/ui/Touch.h"

#include <memory>
#include <vector>

namespace ui {

using TouchSet = std::vector<Touch*>;

// A touch event: every finger on the screen at this moment, in any phase.
class Event {
public:
    Event(std::vector<std::shared_ptr<Touch>> touches, double timestamp)
        : touches_(std::move(touches)), timestamp_(timestamp) {}

    TouchSet allTouches() const;
    // The touches that came down on this view.
    TouchSet touchesForView(const View* view) const;
    double timestamp() const { return timestamp_; }

private:
    std::vector<std::shared_ptr<Touch>> touches_;
    double timestamp_;
};

} // namespace ui
