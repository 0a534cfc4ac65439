/*
 * A view that can be dragged with one finger, comes to the front on a tap and reports a double tap
 * to its delegate. Dragging and raising work through dragingOnView_, and both do nothing while it
 * is unset.
 */
#include "workbench/decorations/DragableView.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "workbench/decorations/DragableViewDelegate.h"

#include <memory>

namespace {

// The dynamic cast also accepts classes derived from the pan recognizer.
bool isPan(const ui::GestureRecognizer& recognizer)
{
    return dynamic_cast<const ui::PanGestureRecognizer*>(&recognizer) != nullptr;
}

} // namespace

DragableView::DragableView(ui::Rect frame) : ui::View(frame)
{
    auto pan = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer& r) { dragView(r); });
    pan->setMaximumNumberOfTouches(1);
    // The pan alone gets this view as its delegate, so enableGestureRecognizer_ holds back
    // dragging while taps still work.
    pan->setDelegate(this);
    addGestureRecognizer(pan);

    // The single tap does not wait for the double tap: the first tap of a double tap raises too.
    auto singleTap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& r) { singleTapView(r); });
    singleTap->setNumberOfTapsRequired(1);
    addGestureRecognizer(singleTap);

    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& r) { doubleTapView(r); });
    doubleTap->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTap);
}

// The centre jumps to the finger and follows it anywhere, also out of sight.
void DragableView::dragView(ui::GestureRecognizer& recognizer)
{
    // In other states, such as a cancelled drag, the view stays where the last move left it.
    ui::GestureState state = recognizer.state();
    if (state != ui::GestureState::Began && state != ui::GestureState::Changed && state != ui::GestureState::Ended)
        return;
    // A centre is given in the superview's coordinates, so dragingOnView_ has to be the superview
    // for the view to land under the finger.
    if (dragingOnView_)
        setCenter(recognizer.locationInView(dragingOnView_));
}

void DragableView::singleTapView(ui::GestureRecognizer&)
{
    if (dragingOnView_)
        dragingOnView_->bringSubviewToFront(this);
}

void DragableView::doubleTapView(ui::GestureRecognizer&)
{
    if (delegate_)
        delegate_->doubleTapOnView(*this);
}

bool DragableView::gestureRecognizerShouldBegin(ui::GestureRecognizer&)
{
    return enableGestureRecognizer_;
}

// One pan among the two is enough, so a drag can run alongside another gesture; two taps get no
// such permission here.
bool DragableView::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                                 ui::GestureRecognizer& other)
{
    return isPan(recognizer) || isPan(other);
}
