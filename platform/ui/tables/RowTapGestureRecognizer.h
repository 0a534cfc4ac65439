#pragma once

#include "platform/ui/TapGestureRecognizer.h"

#include <functional>

namespace ui {

// A table's tap on its rows. It remembers what the finger came down on, for the table to decide
// whether the tap selects: a view in a cell that takes touches itself (a control, or one that
// scrolls, such as a text view) works by itself, and a finger that stopped moving content only
// stops it. To see the content still moving it must hear of the finger
// before the table's drag recognizer, which stops the content at once.
class RowTapGestureRecognizer : public TapGestureRecognizer {
public:
    using MotionProbe = std::function<bool()>;

    RowTapGestureRecognizer(Action action, MotionProbe contentIsMoving);

    bool landedOnInteractiveView() const { return landedOnInteractiveView_; }
    bool stoppedMovingContent() const { return stoppedMovingContent_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    bool isInsideInteractiveView(const View* hit) const;

    MotionProbe contentIsMoving_;
    bool landedOnInteractiveView_ = false;
    bool stoppedMovingContent_ = false;
};

} // namespace ui
