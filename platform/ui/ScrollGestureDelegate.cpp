/*
 * Decides by recognizer address and a stored callback, keeping no gesture state of its own.
 */
#include "platform/ui/ScrollGestureDelegate.h"

namespace ui {

ScrollGestureDelegate::ScrollGestureDelegate(const GestureRecognizer* pan, const GestureRecognizer* pinch,
                                             ShouldBegin shouldBegin)
    : pan_(pan), pinch_(pinch), shouldBegin_(std::move(shouldBegin))
{
}

bool ScrollGestureDelegate::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    // An empty callback lets every recognizer begin.
    return !shouldBegin_ || shouldBegin_(recognizer);
}

bool ScrollGestureDelegate::gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& first,
                                                                          GestureRecognizer& second)
{
    // Pan with pinch, in either order, gives true; pan with itself or with a foreign recognizer
    // gives false.
    return &first != &second && isOwn(first) && isOwn(second);
}

} // namespace ui
