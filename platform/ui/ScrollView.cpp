#include "platform/ui/ScrollView.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollGestureDelegate.h"
#include "platform/ui/ScrollPanGestureRecognizer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {
double now()
{
    return base::Clock::current().now();
}

// The page whose middle is nearest; exactly half a page belongs to the next one. Application
// code computes its page the same way, so settle positions must give the page back.
int nearestPage(float offset, float pageLength)
{
    return int(std::floor((offset - pageLength / 2) / pageLength)) + 1;
}

int pageCount(float contentLength, float pageLength)
{
    // A hair of tolerance, so that a content length a rounding below n pages still has n.
    return std::max(1, int(std::ceil(contentLength / pageLength - 0.001f)));
}

int clampedPage(int page, float contentLength, float pageLength)
{
    return std::clamp(page, 0, pageCount(contentLength, pageLength) - 1);
}

// A fling goes on to the next page boundary in its direction, yet never further than the page
// next to the one the drag started on; the nearest page wins when it lies further on anyway.
float pageDestination(float offset, float pageLength, float contentLength, float velocity, int startPage)
{
    int target = nearestPage(offset, pageLength);
    if (velocity > ScrollView::kPagingFlingSpeed)
        target = std::max(target, std::min(int(std::ceil(offset / pageLength)), startPage + 1));
    else if (velocity < -ScrollView::kPagingFlingSpeed)
        target = std::min(target, std::max(int(std::floor(offset / pageLength)), startPage - 1));
    target = clampedPage(target, contentLength, pageLength);
    // In float as target * length, which the page formula maps back to target exactly.
    float destination = float(target) * pageLength;
    float maximum = std::max(0.0f, contentLength - pageLength);
    return destination > maximum + 0.5f ? maximum : destination; // a last page shorter than the view
}

// Half the finger's travel past an edge with bounces, none without.
float constrainedToEdges(float offset, float minimum, float maximum, bool bounces)
{
    if (offset < minimum)
        return bounces ? minimum + (offset - minimum) / 2 : minimum;
    if (offset > maximum)
        return bounces ? maximum + (offset - maximum) / 2 : maximum;
    return offset;
}

float unconstrainedFromEdges(float offset, float minimum, float maximum)
{
    if (offset < minimum)
        return minimum + (offset - minimum) * 2;
    if (offset > maximum)
        return maximum + (offset - maximum) * 2;
    return offset;
}

// The offset nearest to the present one at which the range [low, high] is in view, or, for a
// range longer than the view, the view lies within it.
float offsetShowing(float offset, float viewLength, float low, float high)
{
    float first = std::min(low, high - viewLength);
    float last = std::max(low, high - viewLength);
    return std::clamp(offset, first, last);
}
} // namespace

ScrollView::ScrollView(Rect frame) : View(frame)
{
    setClipsToBounds(true);
    // Each way in holds the view: a delegate may take it out of the tree in any callback.
    pan_ = std::make_shared<ScrollPanGestureRecognizer>([this](GestureRecognizer& recognizer) {
        auto keepAlive = weak_from_this().lock();
        if (recognizer.view())
            panDidChange();
    });
    pan_->setFingerDownHandler([this] {
        auto keepAlive = weak_from_this().lock();
        fingerCameDown();
    });
    pan_->setFingersLiftedHandler([this] {
        auto keepAlive = weak_from_this().lock();
        fingersLifted();
    });
    pan_->setCancelsTouchesInView(true);
    // Two-finger touches still reach the view: subclasses may follow them themselves.
    pinch_ = std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer& recognizer) {
        auto keepAlive = weak_from_this().lock();
        if (recognizer.view())
            pinchDidChange();
    });
    pinch_->setCancelsTouchesInView(false);
    gestureDelegate_ = std::make_unique<ScrollGestureDelegate>(
        pan_.get(), pinch_.get(), [this](GestureRecognizer& recognizer) { return shouldBeginGesture(recognizer); });
    pan_->setDelegate(gestureDelegate_.get());
    pinch_->setDelegate(gestureDelegate_.get());
    addGestureRecognizer(pan_);
    addGestureRecognizer(pinch_);
}

ScrollView::~ScrollView()
{
    haltMotion();
    // Someone else may still hold the recognizers for a moment.
    pan_->setDelegate(nullptr);
    pinch_->setDelegate(nullptr);
}

void ScrollView::setContentSize(Size size)
{
    if (size == contentSize_)
        return;
    invalidateShownIndicators();
    contentSize_ = size;
    invalidateShownIndicators();
}

void ScrollView::setContentInset(EdgeInsets inset)
{
    if (inset == contentInset_)
        return;
    invalidateShownIndicators();
    contentInset_ = inset;
    invalidateShownIndicators();
    // Subclasses place things by the insets (a plain table's pinned header).
    setNeedsLayout();
}

void ScrollView::setContentOffset(Point offset)
{
    if (offset == contentOffset())
        return;
    Rect moved = bounds();
    moved.origin = offset;
    setBounds(moved);
    if (delegate_)
        delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (motion_ != Motion::None)
        finishMotion();
    interruptedMotion_ = Motion::None;
    if (animated)
        offset = clampedToContent(offset); // the motion would otherwise end outside and stay there
    if (offset == contentOffset())
        return;
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    offsetAnimation_.emplace(contentOffset(), offset, now(), kSettleDuration, AnimationCurve::EaseInOut);
    startMotion(Motion::ScrollingAnimation);
}

// The part of the view the insets leave is where the rectangle has to show.
void ScrollView::scrollRectToVisible(Rect rect, bool animated)
{
    Point offset = contentOffset();
    Size size = bounds().size;
    const EdgeInsets& inset = contentInset_;
    float visibleWidth = std::max(0.0f, size.width - inset.left - inset.right);
    float visibleHeight = std::max(0.0f, size.height - inset.top - inset.bottom);
    Point shown{offsetShowing(offset.x + inset.left, visibleWidth, rect.minX(), rect.maxX()) - inset.left,
                offsetShowing(offset.y + inset.top, visibleHeight, rect.minY(), rect.maxY()) - inset.top};
    shown = clampedToContent(shown);
    if (shown == offset)
        return;
    setContentOffset(shown, animated);
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    if (shows == showsHorizontalIndicator_)
        return;
    invalidateShownIndicators();
    showsHorizontalIndicator_ = shows;
    invalidateShownIndicators();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    if (shows == showsVerticalIndicator_)
        return;
    invalidateShownIndicators();
    showsVerticalIndicator_ = shows;
    invalidateShownIndicators();
}

void ScrollView::setScrollEnabled(bool enabled)
{
    if (enabled == scrollEnabled_)
        return;
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

void ScrollView::setPagingEnabled(bool enabled)
{
    if (enabled == pagingEnabled_)
        return;
    pagingEnabled_ = enabled;
}

void ScrollView::setBounces(bool bounces)
{
    if (bounces == bounces_)
        return;
    bounces_ = bounces;
}

PanGestureRecognizer& ScrollView::panGestureRecognizer() const
{
    return *pan_;
}

PinchGestureRecognizer& ScrollView::pinchGestureRecognizer() const
{
    return *pinch_;
}

bool ScrollView::shouldBeginGesture(const GestureRecognizer& recognizer)
{
    if (&recognizer == pan_.get())
        return canScroll() || canZoom();
    if (&recognizer == pinch_.get())
        return canZoom();
    return true;
}

bool ScrollView::canScroll() const
{
    return canScrollHorizontally() || canScrollVertically();
}

bool ScrollView::canScrollHorizontally() const
{
    return maximumOffset().x > minimumOffset().x;
}

bool ScrollView::canScrollVertically() const
{
    return maximumOffset().y > minimumOffset().y;
}

bool ScrollView::canZoom()
{
    return zoomingView() && maximumZoomScale_ > minimumZoomScale_;
}

View* ScrollView::zoomingView()
{
    return delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
}

Point ScrollView::minimumOffset() const
{
    return {-contentInset_.left, -contentInset_.top};
}

// Never below the minimum: content shorter than the view rests at the top left.
Point ScrollView::maximumOffset() const
{
    Size size = bounds().size;
    Point minimum = minimumOffset();
    return {std::max(minimum.x, contentSize_.width - size.width + contentInset_.right),
            std::max(minimum.y, contentSize_.height - size.height + contentInset_.bottom)};
}

Point ScrollView::clampedToContent(Point offset) const
{
    Point minimum = minimumOffset();
    Point maximum = maximumOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

// Dragging

void ScrollView::panDidChange()
{
    switch (pan_->state()) {
    case GestureState::Began:
        beginDragging();
        break;
    case GestureState::Changed:
        continueDragging();
        break;
    case GestureState::Ended: {
        Point fingerVelocity = pan_->velocityInView(this);
        endDragging({-fingerVelocity.x, -fingerVelocity.y});
        break;
    }
    case GestureState::Cancelled:
        endDragging({});
        break;
    case GestureState::Possible:
    case GestureState::Failed:
        break;
    }
}

void ScrollView::beginDragging()
{
    haltMotion();
    Motion interrupted = std::exchange(interruptedMotion_, Motion::None);
    if (interrupted == Motion::Settling || interrupted == Motion::Coasting)
        reportEndOf(interrupted);
    if (pan_->state() != GestureState::Began)
        return; // that callback took the view out of the window, which cancelled the drag
    dragging_ = true;
    indicatorsFollowMotion();
    restartDragFromHere();
    Point offset = contentOffset();
    Size size = bounds().size;
    if (size.width > 0)
        dragStartPageX_ = clampedPage(nearestPage(offset.x, size.width), contentSize_.width, size.width);
    if (size.height > 0)
        dragStartPageY_ = clampedPage(nearestPage(offset.y, size.height), contentSize_.height, size.height);
    if (delegate_)
        delegate_->scrollViewWillBeginDragging(*this);
}

// The content follows the finger from where the pan began; a finger more or less would move the
// centroid, so the drag starts again from there.
void ScrollView::continueDragging()
{
    if (zooming_)
        return; // the pinch places the content
    if (pan_->numberOfTouches() != dragTouchCount_) {
        restartDragFromHere();
        return;
    }
    Point travel = fingerTravelSinceDragStart();
    setContentOffset(constrainedDragOffset({dragStartOffset_.x - travel.x, dragStartOffset_.y - travel.y}));
}

void ScrollView::endDragging(Point velocity)
{
    if (!dragging_)
        return; // the drag was cancelled before it began
    dragging_ = false;
    Motion plan = Motion::None;
    if (!zooming_) {
        if (!canScrollHorizontally())
            velocity.x = 0;
        if (!canScrollVertically())
            velocity.y = 0;
        plan = pagingEnabled_ ? planSettling(pagingDestination(velocity)) : planCoasting(velocity);
    }
    if (delegate_)
        delegate_->scrollViewDidEndDragging(*this, plan != Motion::None);
    if (plan != Motion::None)
        beginDeceleration(plan);
    else
        indicatorsFollowMotion();
}

void ScrollView::restartDragFromHere()
{
    dragStartOffset_ = unconstrainedDragOffset(contentOffset());
    dragStartLocationInWindow_ = pan_->locationInView(nullptr);
    dragTouchCount_ = pan_->numberOfTouches();
}

Point ScrollView::fingerTravelSinceDragStart() const
{
    // Both ends in today's bounds space: the difference is the travel whatever the offset is.
    Point start = convertPointFrom(dragStartLocationInWindow_, nullptr);
    Point here = convertPointFrom(pan_->locationInView(nullptr), nullptr);
    return {here.x - start.x, here.y - start.y};
}

Point ScrollView::constrainedDragOffset(Point unconstrained) const
{
    Point offset = contentOffset();
    Point minimum = minimumOffset();
    Point maximum = maximumOffset();
    if (canScrollHorizontally())
        offset.x = constrainedToEdges(unconstrained.x, minimum.x, maximum.x, bounces_);
    if (canScrollVertically())
        offset.y = constrainedToEdges(unconstrained.y, minimum.y, maximum.y, bounces_);
    return offset;
}

Point ScrollView::unconstrainedDragOffset(Point offset) const
{
    Point minimum = minimumOffset();
    Point maximum = maximumOffset();
    if (canScrollHorizontally())
        offset.x = unconstrainedFromEdges(offset.x, minimum.x, maximum.x);
    if (canScrollVertically())
        offset.y = unconstrainedFromEdges(offset.y, minimum.y, maximum.y);
    return offset;
}

// Pages of the bounds counted from offset 0: paging views have no insets.
Point ScrollView::pagingDestination(Point velocity) const
{
    Point offset = contentOffset();
    Size size = bounds().size;
    if (canScrollHorizontally() && size.width > 0)
        offset.x = pageDestination(offset.x, size.width, contentSize_.width, velocity.x, dragStartPageX_);
    if (canScrollVertically() && size.height > 0)
        offset.y = pageDestination(offset.y, size.height, contentSize_.height, velocity.y, dragStartPageY_);
    return offset;
}

// Zooming

void ScrollView::pinchDidChange()
{
    switch (pinch_->state()) {
    case GestureState::Began:
        beginZooming();
        break;
    case GestureState::Changed:
        if (zooming_)
            zoomToPinch();
        break;
    case GestureState::Ended:
    case GestureState::Cancelled:
        endZooming();
        break;
    case GestureState::Possible:
    case GestureState::Failed:
        break;
    }
}

void ScrollView::beginZooming()
{
    View* view = zoomingView();
    if (!view)
        return;
    if (motion_ != Motion::None)
        finishMotion();
    zooming_ = true;
    indicatorsFollowMotion();
    pinchStartScale_ = zoomScale_;
    pinchAnchorInZoomingView_ = view->convertPointFrom(pinch_->locationInView(this), this);
    if (delegate_)
        delegate_->scrollViewWillBeginZooming(*this, view);
    zoomToPinch();
}

// The content point that was under the fingers' midpoint when the pinch began stays under it.
void ScrollView::zoomToPinch()
{
    View* view = zoomingView();
    if (!view)
        return;
    float scale = clampedZoomScale(pinchStartScale_ * pinch_->scale());
    bool scaled = scale != zoomScale_;
    if (scaled)
        applyZoomScale(scale);
    Point offset = contentOffset();
    Point midpoint = pinch_->locationInView(this);
    Point midpointInView{midpoint.x - offset.x, midpoint.y - offset.y};
    Point anchor = view->convertPointTo(pinchAnchorInZoomingView_, this);
    setContentOffset(clampedToContent({anchor.x - midpointInView.x, anchor.y - midpointInView.y}));
    if (scaled && delegate_)
        delegate_->scrollViewDidZoom(*this);
}

void ScrollView::endZooming()
{
    if (!zooming_)
        return;
    zooming_ = false;
    indicatorsFollowMotion();
    if (delegate_)
        delegate_->scrollViewDidEndZooming(*this, zoomingView(), zoomScale_);
    if (dragging_)
        restartDragFromHere();
}

void ScrollView::setZoomScale(float scale, bool animated)
{
    View* view = zoomingView();
    if (!view)
        return;
    scale = clampedZoomScale(scale);
    if (scale == zoomScale_)
        return;
    Size size = bounds().size;
    Point offset = contentOffset();
    Point centre = view->convertPointFrom({offset.x + size.width / 2, offset.y + size.height / 2}, this);
    if (animated) {
        ViewAnimation::begin();
        ViewAnimation::setDuration(kSettleDuration);
        ViewAnimation::setDidStop([weak = weak_from_this()](bool) {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (self && self->delegate_)
                self->delegate_->scrollViewDidEndZooming(*self, self->zoomingView(), self->zoomScale_);
        });
    }
    applyZoomScale(scale);
    Point centreNow = view->convertPointTo(centre, this);
    setContentOffset(clampedToContent({centreNow.x - size.width / 2, centreNow.y - size.height / 2}));
    if (delegate_)
        delegate_->scrollViewDidZoom(*this);
    if (animated)
        ViewAnimation::commit();
}

// The zooming view is scaled about its centre and placed with its frame at the content's origin.
void ScrollView::applyZoomScale(float scale)
{
    View* view = zoomingView();
    if (!view)
        return;
    zoomScale_ = scale;
    Size size = view->bounds().size;
    view->setTransform(Transform::scale(scale, scale));
    view->setCenter({size.width * scale / 2, size.height * scale / 2});
    setContentSize({size.width * scale, size.height * scale});
}

float ScrollView::clampedZoomScale(float scale) const
{
    return std::max(minimumZoomScale_, std::min(scale, maximumZoomScale_));
}

// Fingers on moving content

void ScrollView::fingerCameDown()
{
    if (motion_ == Motion::None)
        return;
    Motion stopped = motion_;
    haltMotion();
    interruptedMotion_ = stopped;
    // A programmatic scroll is over for good; a deceleration goes on if no drag follows.
    if (stopped == Motion::ScrollingAnimation)
        reportEndOf(stopped);
}

void ScrollView::fingersLifted()
{
    if (dragging_ || zooming_)
        return; // the end of the drag or the pinch decides
    settleAfterInterruption();
}

// A touch that stopped the content and lifted without dragging: the content still has to come to
// rest on a page or inside its edges.
void ScrollView::settleAfterInterruption()
{
    Motion interrupted = std::exchange(interruptedMotion_, Motion::None);
    if (interrupted == Motion::None)
        return;
    bool continuing = interrupted == Motion::Settling || interrupted == Motion::Coasting;
    Motion plan = pagingEnabled_ ? planSettling(pagingDestination({})) : planCoasting({});
    if (plan == Motion::None) {
        if (continuing)
            reportEndOf(interrupted);
        return;
    }
    if (continuing)
        startMotion(plan);
    else
        beginDeceleration(plan);
}

// Motion

ScrollView::Motion ScrollView::planSettling(Point destination)
{
    if (destination == contentOffset())
        return Motion::None;
    offsetAnimation_.emplace(contentOffset(), destination, now(), kSettleDuration, AnimationCurve::EaseOut);
    return Motion::Settling;
}

ScrollView::Motion ScrollView::planCoasting(Point velocity)
{
    Point offset = contentOffset();
    Point minimum = minimumOffset();
    Point maximum = maximumOffset();
    // An axis without room to scroll keeps its offset (a subclass may have placed it).
    if (canScrollHorizontally())
        momentumX_.emplace(offset.x, velocity.x, minimum.x, maximum.x, bounces_);
    else
        momentumX_.emplace(offset.x, 0.0f, offset.x, offset.x, bounces_);
    if (canScrollVertically())
        momentumY_.emplace(offset.y, velocity.y, minimum.y, maximum.y, bounces_);
    else
        momentumY_.emplace(offset.y, 0.0f, offset.y, offset.y, bounces_);
    bool resting = momentumX_->isAtRest() && momentumY_->isAtRest()
        && Point{momentumX_->position(), momentumY_->position()} == offset;
    if (!resting)
        return Motion::Coasting;
    momentumX_.reset();
    momentumY_.reset();
    return Motion::None;
}

void ScrollView::beginDeceleration(Motion motion)
{
    startMotion(motion);
    if (delegate_)
        delegate_->scrollViewWillBeginDecelerating(*this);
}

void ScrollView::startMotion(Motion motion)
{
    if (frameTimer_)
        frameTimer_->invalidate();
    ++motionGeneration_;
    motion_ = motion;
    lastFrameTime_ = now();
    frameTimer_ = base::Timer::scheduledTimer(kFrameInterval, true, [this](base::Timer&) {
        auto keepAlive = weak_from_this().lock();
        advanceMotionFrame();
    });
    indicatorsFollowMotion();
}

void ScrollView::advanceMotionFrame()
{
    double time = now();
    Point next;
    bool arrived = false;
    switch (motion_) {
    case Motion::None:
        haltMotion();
        return;
    case Motion::Settling:
    case Motion::ScrollingAnimation:
        next = offsetAnimation_->offsetAt(time);
        arrived = offsetAnimation_->hasArrivedBy(time);
        break;
    case Motion::Coasting:
        momentumX_->advance(time - lastFrameTime_);
        momentumY_->advance(time - lastFrameTime_);
        next = {momentumX_->position(), momentumY_->position()};
        arrived = momentumX_->isAtRest() && momentumY_->isAtRest();
        break;
    }
    lastFrameTime_ = time;
    auto generation = motionGeneration_;
    setContentOffset(next);
    if (generation != motionGeneration_)
        return; // a callback stopped this motion or started another
    if (arrived)
        finishMotion();
}

void ScrollView::finishMovingNow()
{
    Point destination;
    switch (motion_) {
    case Motion::None:
        return;
    case Motion::Settling:
    case Motion::ScrollingAnimation:
        destination = offsetAnimation_->destination();
        break;
    case Motion::Coasting:
        // The momentum has no closed form: run it out in frame steps (a few seconds at most).
        for (int frame = 0; frame < 1200 && !(momentumX_->isAtRest() && momentumY_->isAtRest()); ++frame) {
            momentumX_->advance(kFrameInterval);
            momentumY_->advance(kFrameInterval);
        }
        destination = {momentumX_->position(), momentumY_->position()};
        break;
    }
    auto generation = motionGeneration_;
    setContentOffset(destination);
    if (generation == motionGeneration_)
        finishMotion();
}

void ScrollView::finishMotion()
{
    Motion finished = motion_;
    haltMotion();
    reportEndOf(finished);
}

void ScrollView::haltMotion()
{
    if (frameTimer_) {
        frameTimer_->invalidate();
        frameTimer_.reset();
    }
    ++motionGeneration_;
    motion_ = Motion::None;
    offsetAnimation_.reset();
    momentumX_.reset();
    momentumY_.reset();
    indicatorsFollowMotion();
}

void ScrollView::reportEndOf(Motion motion)
{
    if (!delegate_)
        return;
    if (motion == Motion::Settling || motion == Motion::Coasting)
        delegate_->scrollViewDidEndDecelerating(*this);
    else if (motion == Motion::ScrollingAnimation)
        delegate_->scrollViewDidEndScrollingAnimation(*this);
}

// Indicators

void ScrollView::setBounds(Rect bounds)
{
    Point offset = contentOffset();
    View::setBounds(bounds);
    if (contentOffset() != offset && isMovingContent())
        indicator_.show();
}

bool ScrollView::drawsOverSubviews() const
{
    return indicator_.isVisible() && !indicatorBars().isEmpty();
}

void ScrollView::drawOverSubviews(GraphicsContext& context)
{
    indicator_.draw(context, indicatorBars());
}

// Where the bars are drawn: along the edges of the bounds as they are shown now, inside the insets.
ScrollIndicator::Bars ScrollView::indicatorBars() const
{
    ScrollIndicator::Extent extent{presentation().bounds, contentSize_, contentInset_, minimumOffset(),
                                   maximumOffset()};
    return ScrollIndicator::barsFor(extent, showsHorizontalIndicator_, showsVerticalIndicator_);
}

// Called whenever a drag, a pinch or a motion begins or ends.
void ScrollView::indicatorsFollowMotion()
{
    if (isMovingContent())
        indicator_.hold();
    else
        indicator_.fadeOutLater();
}

// Only the bars' own pixels: a fade step leaves the content as it is.
void ScrollView::invalidateIndicators()
{
    Window* w = window();
    if (!w)
        return;
    Rect extent = indicatorBars().extent();
    if (extent.isEmpty())
        return;
    w->invalidateRect(transformToWindow(true).apply(extent).intersection(paintedExtentInWindow()));
}

void ScrollView::invalidateShownIndicators()
{
    if (indicator_.isVisible())
        invalidateIndicators();
}

} // namespace ui
