#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

class DragableViewDelegate;

// The view of one placed decoration. One finger drags it (its centre follows the finger in
// dragingOnView), a tap raises it above the other decorations there, and a double tap is handed
// to the delegate. The pan may run together with any other pan, so the view below keeps its own.
class DragableView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    explicit DragableView(ui::Rect frame = {});

    ui::View* dragingOnView() const { return dragingOnView_; }
    void setDragingOnView(ui::View* view) { dragingOnView_ = view; }
    DragableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(DragableViewDelegate* delegate) { delegate_ = delegate; }
    bool enableGestureRecognizer() const { return enableGestureRecognizer_; }
    void setEnableGestureRecognizer(bool enable) { enableGestureRecognizer_ = enable; }

    void dragView(ui::GestureRecognizer& recognizer);
    void singleTapView(ui::GestureRecognizer& recognizer);
    void doubleTapView(ui::GestureRecognizer& recognizer);

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;

private:
    ui::View* dragingOnView_ = nullptr;
    DragableViewDelegate* delegate_ = nullptr;
    bool enableGestureRecognizer_ = false;
};
