#pragma once

#include "platform/ui/TapGestureRecognizer.h"

#include <functional>
#include <utility>

namespace ui {

// A table's tap on its rows. It remembers what the finger came down on, for the table to decide
// whether the tap selects: a view in a cell that takes touches itself (a control, or one that
// scrolls, such as a text view) works by itself, and a finger that stopped moving content only
// stops it. To see the content still moving it must hear of the finger
// before the table's drag recognizer, which stops the content at once.
//
// After every touch it hears (and when it starts over) it calls its tracking handler, so that
// the table can show the row under a finger that may still tap, and stop showing it once the
// finger no longer can.
class RowTapGestureRecognizer : public TapGestureRecognizer {
public:
    using MotionProbe = std::function<bool()>;
    using TrackingHandler = std::function<void()>;

    RowTapGestureRecognizer(Action action, MotionProbe contentIsMoving);

    bool landedOnInteractiveView() const { return landedOnInteractiveView_; }
    bool stoppedMovingContent() const { return stoppedMovingContent_; }
    // A finger is down and the tap may still be recognized.
    bool mayStillTap() const { return state() == GestureState::Possible && numberOfTouches() > 0; }
    void setTrackingHandler(TrackingHandler handler) { trackingChanged_ = std::move(handler); }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    bool isInsideInteractiveView(const View* hit) const;
    void tellTrackingChanged();

    MotionProbe contentIsMoving_;
    TrackingHandler trackingChanged_;
    bool landedOnInteractiveView_ = false;
    bool stoppedMovingContent_ = false;
};

} // namespace ui
