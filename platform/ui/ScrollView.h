#pragma once

#include "platform/ui/ScrollAxisMomentum.h"
#include "platform/ui/ScrollOffsetAnimation.h"
#include "platform/ui/ScrollIndicator.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace base {
class Timer;
}

namespace ui {

class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollGestureDelegate;
class ScrollPanGestureRecognizer;
class ScrollViewDelegate;

// A view whose content is larger than itself: the finger drags it (the bounds origin is the
// content offset), a release lets it coast or settle on a page, and two fingers zoom the view the
// delegate names. Every offset change the scroll view makes goes through the virtual
// setContentOffset, so a subclass can place the content its own way. While the content moves, thin
// bars along the right and bottom edges show where the view lies in it; they are painted over the
// subviews, not made of them, so the subviews are the application's alone.
class ScrollView : public View {
public:
    // Release speed (points per second) above which a paging drag goes on to the next page.
    static constexpr float kPagingFlingSpeed = 300;
    // How long a page settle and a programmatic scroll or zoom take.
    static constexpr double kSettleDuration = 0.3;
    static constexpr double kFrameInterval = 1.0 / 60;

    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    // Room around the content the offset may also reach (under a translucent bar, say): the offset
    // runs from (-left, -top) to the content's far edge less the view plus (right, bottom). Setting
    // it leaves the content where it is.
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset);
    Point contentOffset() const { return bounds().origin; }
    virtual void setContentOffset(Point offset);
    // Stops whatever moves the content, then moves it over kSettleDuration or at once.
    void setContentOffset(Point offset, bool animated);
    // The smallest change of the offset that shows the rectangle (content coordinates) inside the
    // part of the view the insets leave, kept within the offset's limits.
    void scrollRectToVisible(Rect rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces);
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows);

    bool isDragging() const { return dragging_; }
    // Coasting, springing back or settling on a page after a release.
    bool isDecelerating() const { return motion_ == Motion::Settling || motion_ == Motion::Coasting; }
    // Ends a settle, a deceleration or a scrolling animation at once where it was going, as if its
    // time were over; the delegate hears the end as usual. Nothing while nothing moves.
    void finishMovingNow();
    bool isZooming() const { return zooming_; }

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    float zoomScale() const { return zoomScale_; }
    // Clamped to the limits; keeps the content point at the centre of the view where it is.
    // Inside an open ViewAnimation block the change is animated by that block.
    void setZoomScale(float scale, bool animated = false);
    float minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(float scale) { minimumZoomScale_ = scale; }
    float maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(float scale) { maximumZoomScale_ = scale; }

    PanGestureRecognizer& panGestureRecognizer() const;
    PinchGestureRecognizer& pinchGestureRecognizer() const;

    // The bars show while an offset change is part of a motion (a drag, a deceleration, a
    // programmatic animated scroll, a pinch); a plain offset change outside one leaves them be.
    void setBounds(Rect bounds) override;
    bool drawsOverSubviews() const override;
    void drawOverSubviews(GraphicsContext& context) override;

protected:
    // The limits of the offset the content and the insets give: from (-left, -top) to the
    // content's far edge less the view plus (right, bottom), never below the first.
    Point minimumOffset() const;
    Point maximumOffset() const;

private:
    enum class Motion { None, Settling, Coasting, ScrollingAnimation };

    bool shouldBeginGesture(const GestureRecognizer& recognizer);
    bool canScroll() const;
    bool canZoom();
    View* zoomingView();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clampedToContent(Point offset) const;

    void panDidChange();
    void beginDragging();
    void continueDragging();
    void endDragging(Point velocity);
    void restartDragFromHere();
    Point fingerTravelSinceDragStart() const;
    Point constrainedDragOffset(Point unconstrained) const;
    Point unconstrainedDragOffset(Point offset) const;
    Point pagingDestination(Point velocity) const;

    void pinchDidChange();
    void beginZooming();
    void zoomToPinch();
    void endZooming();
    void applyZoomScale(float scale);
    float clampedZoomScale(float scale) const;

    void fingerCameDown();
    void fingersLifted();
    void settleAfterInterruption();

    Motion planSettling(Point destination);
    Motion planCoasting(Point velocity);
    void beginDeceleration(Motion motion);
    void startMotion(Motion motion);
    void advanceMotionFrame();
    void finishMotion();
    void haltMotion();
    void reportEndOf(Motion motion);

    bool isMovingContent() const { return dragging_ || zooming_ || motion_ != Motion::None; }
    ScrollIndicator::Bars indicatorBars() const;
    void indicatorsFollowMotion();
    // The indicator asks for this on every change of its look.
    void invalidateIndicators();
    void invalidateShownIndicators();

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool dragging_ = false;
    bool zooming_ = false;
    ScrollViewDelegate* delegate_ = nullptr;

    float zoomScale_ = 1;
    float minimumZoomScale_ = 1;
    float maximumZoomScale_ = 1;
    float pinchStartScale_ = 1;
    Point pinchAnchorInZoomingView_;

    std::shared_ptr<ScrollPanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::unique_ptr<ScrollGestureDelegate> gestureDelegate_;

    // Where the drag began, as if there were no edges; restarted when the fingers change.
    Point dragStartOffset_;
    Point dragStartLocationInWindow_;
    std::size_t dragTouchCount_ = 0;
    int dragStartPageX_ = 0;
    int dragStartPageY_ = 0;

    Motion motion_ = Motion::None;
    // A finger stopped this motion; when it lifts without dragging the content settles.
    Motion interruptedMotion_ = Motion::None;
    unsigned long motionGeneration_ = 0;
    double lastFrameTime_ = 0;
    std::optional<ScrollOffsetAnimation> offsetAnimation_;
    std::optional<ScrollAxisMomentum> momentumX_;
    std::optional<ScrollAxisMomentum> momentumY_;
    std::shared_ptr<base::Timer> frameTimer_;

    ScrollIndicator indicator_{[this] { invalidateIndicators(); }};
};

} // namespace ui
