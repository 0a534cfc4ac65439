#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <functional>

namespace ui {

// Arbitrates a scroll view's own drag and pinch: they may run together, and each begins only when
// its scroll view says so. It is a separate object so that a scroll view subclass stays free to be
// the delegate of recognizers of its own.
class ScrollGestureDelegate : public GestureRecognizerDelegate {
public:
    using ShouldBegin = std::function<bool(GestureRecognizer&)>;

    ScrollGestureDelegate(const GestureRecognizer* pan, const GestureRecognizer* pinch, ShouldBegin shouldBegin);

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& first, GestureRecognizer& second) override;

private:
    bool isOwn(const GestureRecognizer& recognizer) const { return &recognizer == pan_ || &recognizer == pinch_; }

    const GestureRecognizer* pan_;
    const GestureRecognizer* pinch_;
    ShouldBegin shouldBegin_;
};

} // namespace ui
