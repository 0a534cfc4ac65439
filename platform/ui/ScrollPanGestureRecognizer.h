#pragma once

#include "platform/ui/PanGestureRecognizer.h"

#include <functional>

namespace ui {

// A scroll view's drag recognizer. Besides panning it reports when a first finger comes down
// (moving content stops under it at once, long before a pan could begin) and when the last one
// lifts, whether or not a pan came of it.
class ScrollPanGestureRecognizer : public PanGestureRecognizer {
public:
    using TouchHandler = std::function<void()>;

    using PanGestureRecognizer::PanGestureRecognizer;

    void setFingerDownHandler(TouchHandler handler) { fingerDown_ = std::move(handler); }
    void setFingersLiftedHandler(TouchHandler handler) { fingersLifted_ = std::move(handler); }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void reportLiftedOnce();

    TouchHandler fingerDown_;
    TouchHandler fingersLifted_;
    bool fingersDown_ = false;
};

} // namespace ui
