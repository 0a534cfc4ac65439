#pragma once

namespace ui {

class ScrollView;
class View;

// Told what a scroll view's content does: dragging, deceleration, programmatic scrolling and
// zooming. Every callback is optional. A scroll view subclass may be its own delegate.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every change of the content offset.
    virtual void scrollViewDidScroll(ScrollView&) {}

    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // willDecelerate: the content still moves after the finger lifted (momentum, a page settle
    // or a spring back); scrollViewDidEndDecelerating follows once it is at rest.
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}

    // After an animated setContentOffset or scrollRectToVisible has arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}

    // The view that zooming scales; null means the scroll view does not zoom.
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, float /*scale*/) {}
};

} // namespace ui
