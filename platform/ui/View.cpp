/*
 * Keeps a tree of views with their geometry, layout, hit testing and repainting. Geometry setters
 * read the present look, invalidate the old area, store the final value at once, start or stop a
 * track, and invalidate the new area; presentation() gives what is on screen meanwhile. Parents
 * own their subviews, while superview_ is a plain pointer that attach, detachFromSuperview and the
 * destructor keep true. Window and coordinates are found by climbing that pointer, so anything
 * needing them must run while the view is still linked. Layout requests mark the ancestors, and
 * layoutIfNeeded follows the marks down.
 */
#include "platform/ui/View.h"

#include "platform/base/Clock.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <typeinfo>

namespace ui {

namespace {
// Starts a track from the present look when a block is open, else stops it: a change made
// outside a block shows at once.
template <typename T>
bool animateChange(View& view, AnimationTrack<T>& track, const T& presentValue)
{
    if (auto settings = ViewAnimation::current(); settings && settings->duration > 0) {
        // Starting from the look on screen lets a change made halfway through an animation go on
        // from there without a jump.
        track.start(presentValue, settings->startTime, settings->duration, settings->curve);
        AnimatingViews::add(view);
        return true;
    }
    track.stop();
    return false;
}

double now()
{
    return base::Clock::current().now();
}

// The box around a transformed size: every corner counts, so a rotation by any angle is right.
Size boxAroundTransformed(const Transform& transform, Size size)
{
    // A size of 100 by 50 turned by 90 degrees has a and d at 0 and b and c at 1 in absolute
    // value, which gives 50 by 100.
    return {std::abs(transform.a) * size.width + std::abs(transform.c) * size.height,
            std::abs(transform.b) * size.width + std::abs(transform.d) * size.height};
}

// The bounds size whose transformed box is the given one. Where no such size exists (a rotation
// by 45 degrees maps a whole family of sizes to one square box) the present shape is kept and
// scaled to fit the box.
Size sizeWhoseBoxIs(const Transform& transform, Size box, Size present)
{
    // Solves width = a w + c h and height = b w + d h for w and h. At 90 degrees det is -1, and a
    // box of 50 by 100 gives back 100 by 50.
    float a = std::abs(transform.a), b = std::abs(transform.b), c = std::abs(transform.c), d = std::abs(transform.d);
    float det = a * d - b * c;
    if (std::abs(det) > 1e-6f) {
        Size size{(d * box.width - c * box.height) / det, (a * box.height - b * box.width) / det};
        // A negative side means no size fits that box at this angle: at 30 degrees a box of 100 by
        // 10 would need a height of about -83.
        if (size.width >= 0 && size.height >= 0)
            return size;
    }
    Size presentBox = boxAroundTransformed(transform, present);
    if (presentBox.width <= 0 || presentBox.height <= 0)
        return present;
    float factor = std::min(box.width / presentBox.width, box.height / presentBox.height);
    return {present.width * factor, present.height * factor};
}

// Within a thousandth of a point: rectangles mapped through transforms carry rounding.
bool encloses(const Rect& outer, const Rect& inner)
{
    constexpr float kTolerance = 1e-3f;
    return inner.minX() >= outer.minX() - kTolerance && inner.minY() >= outer.minY() - kTolerance
        && inner.maxX() <= outer.maxX() + kTolerance && inner.maxY() <= outer.maxY() + kTolerance;
}

// Where a view moving among the subviews lands above or below a sibling, counted without itself.
std::size_t indexBeside(const std::vector<std::shared_ptr<View>>& subviews, const View* moving, const View* sibling,
                        bool above)
{
    // In a list of three, moving the first above the third gives 2: the second counts as 0, the
    // third as 1, and above adds one. attach removes the view before inserting, so 2 is then the
    // end.
    std::size_t index = 0;
    for (const auto& subview : subviews) {
        if (subview.get() == moving)
            continue;
        if (subview.get() == sibling)
            return above ? index + 1 : index;
        ++index;
    }
    // An unknown or null sibling means the front for above and the back for below.
    return above ? index : 0;
}
} // namespace

View::View(Rect frame)
    : center_(frame.center()), bounds_{{0, 0}, frame.size}
{
}

View::~View()
{
    // Subviews and recognizers can be held elsewhere and outlive the view, so their links to it
    // are cleared.
    for (auto& subview : subviews_)
        subview->superview_ = nullptr;
    for (auto& recognizer : recognizers_)
        recognizer->setView(nullptr);
}

Rect View::frame() const
{
    Size size = transform_.isIdentity() ? bounds_.size : boxAroundTransformed(transform_, bounds_.size);
    return {{center_.x - size.width / 2, center_.y - size.height / 2}, size};
}

void View::setFrame(Rect frame)
{
    Size size = transform_.isIdentity() ? frame.size : sizeWhoseBoxIs(transform_, frame.size, bounds_.size);
    Point center = frame.center();
    if (center == center_ && size == bounds_.size)
        return;
    // Must come before the new values are stored: with no track running, presentation() returns
    // just those values.
    auto present = presentation();
    invalidatePaintedExtent();
    Size oldSize = bounds_.size;
    center_ = center;
    bounds_.size = size;
    animateChange(*this, centerTrack_, present.center);
    animateChange(*this, boundsTrack_, present.bounds);
    // A pure move skips this part, as subviews are placed relative to the bounds. The steps come
    // after the new size is stored because autoresizeSubviews reads it from bounds_.
    if (oldSize != size) {
        boundsSizeDidChange(oldSize);
        autoresizeSubviews(oldSize);
        setNeedsLayout();
    }
    invalidatePaintedExtent();
}

void View::setBounds(Rect bounds)
{
    if (bounds == bounds_)
        return;
    auto present = presentation();
    invalidatePaintedExtent();
    Size oldSize = bounds_.size;
    bounds_ = bounds;
    animateChange(*this, boundsTrack_, present.bounds);
    // A change of origin alone shifts the subviews, as in scrolling, and needs no layout.
    if (oldSize != bounds.size) {
        boundsSizeDidChange(oldSize);
        autoresizeSubviews(oldSize);
        setNeedsLayout();
    }
    invalidatePaintedExtent();
}

void View::setCenter(Point center)
{
    if (center == center_)
        return;
    auto present = presentation();
    invalidatePaintedExtent();
    center_ = center;
    animateChange(*this, centerTrack_, present.center);
    invalidatePaintedExtent();
}

void View::setTransform(Transform transform)
{
    if (transform == transform_)
        return;
    auto present = presentation();
    invalidatePaintedExtent();
    transform_ = transform;
    animateChange(*this, transformTrack_, present.transform);
    invalidatePaintedExtent();
}

void View::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    // A hidden view has an empty extent, so one of these two calls does the work: the first when
    // hiding, the second when showing.
    invalidatePaintedExtent();
    hidden_ = hidden;
    invalidatePaintedExtent();
}

void View::setAlpha(float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == alpha_)
        return;
    auto present = presentation();
    alpha_ = alpha;
    animateChange(*this, alphaTrack_, present.alpha);
    // Once is enough, because alpha has no part in the extent.
    invalidatePaintedExtent();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == clipsToBounds_)
        return;
    invalidatePaintedExtent();
    clipsToBounds_ = clips;
    invalidatePaintedExtent();
}

void View::setBackgroundColor(std::optional<Color> color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    setNeedsDisplay();
}

void View::addSubview(std::shared_ptr<View> view)
{
    if (!view)
        return;
    std::size_t index = subviews_.size();
    if (view->superview_ == this)
        --index; // moving to the front of its own parent
    attach(std::move(view), index);
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (view)
        attach(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    if (!view || view.get() == sibling)
        return;
    std::size_t index = indexBeside(subviews_, view.get(), sibling, true);
    attach(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    if (!view || view.get() == sibling)
        return;
    std::size_t index = indexBeside(subviews_, view.get(), sibling, false);
    attach(std::move(view), index);
}

// index counts the subviews without the view itself when it already is one of them.
void View::attach(std::shared_ptr<View> view, std::size_t index)
{
    if (view.get() == this || isDescendantOf(view.get()))
        return; // a view cannot hold itself or one of its ancestors
    // Taken before the view is unlinked, after which window() would no longer find it.
    Window* oldWindow = view->window();
    // Taken out of its old place without telling it of a window change: a move within one window
    // is no change at all, and a move between windows is told once, below.
    if (View* oldParent = view->superview_) {
        view->invalidatePaintedExtent();
        oldParent->willRemoveSubview(view.get());
        std::erase_if(oldParent->subviews_, [&](const auto& s) { return s.get() == view.get(); });
        view->superview_ = nullptr;
    }
    index = std::min(index, subviews_.size());
    View* added = view.get();
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), std::move(view));
    added->superview_ = this;
    // Marks already set in the added subtree climbed its old chain, not this one; without this
    // step layoutIfNeeded would not get down to it.
    if (added->subtreeNeedsLayout_)
        markSubtreeNeedsLayout();
    added->didMoveToSuperview();
    didAddSubview(added);
    if (oldWindow != added->window())
        added->notifyWindowChanged(oldWindow);
    added->invalidatePaintedExtent();
}

void View::detachFromSuperview()
{
    View* parent = superview_;
    if (!parent)
        return;
    invalidatePaintedExtent();
    parent->willRemoveSubview(this);
    Window* oldWindow = window();
    // The parent may hold the last reference, and the hooks below still run on this view after the
    // erase.
    auto keepAlive = shared_from_this();
    std::erase_if(parent->subviews_, [&](const auto& s) { return s.get() == this; });
    superview_ = nullptr;
    didMoveToSuperview();
    if (oldWindow)
        notifyWindowChanged(oldWindow);
}

void View::removeFromSuperview()
{
    if (!superview_)
        return;
    auto keepAlive = shared_from_this();
    detachFromSuperview();
}

void View::notifyWindowChanged(Window* oldWindow)
{
    // Called for each view of the subtree, since TouchDispatcher::viewLeftWindow matches hit views
    // and recognizers against one view at a time.
    if (oldWindow)
        oldWindow->viewLeftWindow(*this);
    didMoveToWindow();
    for (auto& subview : std::vector(subviews_))
        subview->notifyWindowChanged(oldWindow);
}

void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
    if (it == subviews_.end() || it + 1 == subviews_.end())
        return;
    auto moved = std::move(*it);
    subviews_.erase(it);
    subviews_.push_back(std::move(moved));
    // Only the moved view's overlaps can look different, so its area is all that needs repainting.
    subviews_.back()->invalidatePaintedExtent();
}

void View::sendSubviewToBack(const View* view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
    if (it == subviews_.end() || it == subviews_.begin())
        return;
    auto moved = std::move(*it);
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), std::move(moved));
    subviews_.front()->invalidatePaintedExtent();
}

bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->superview_) {
        if (v == view)
            return true;
    }
    return false;
}

View* View::viewWithTag(int tag)
{
    if (tag_ == tag)
        return this;
    for (auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

Window* View::window() const
{
    // Nothing is cached, so moves in the tree need no update here; a root that is no window gives
    // null.
    const View* root = this;
    while (root->superview_)
        root = root->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(root));
}

Transform View::transformToSuperview(bool usePresentation) const
{
    Point center = center_;
    Rect bounds = bounds_;
    Transform transform = transform_;
    if (usePresentation) {
        auto present = presentation();
        center = present.center;
        bounds = present.bounds;
        transform = present.transform;
    }
    // Moves the middle of the bounds to zero so the transform turns and scales about it, then
    // places it at center. With bounds of 100 by 50 at zero and center 60, 40, the corner 0, 0
    // lands on 10, 15.
    auto toCentre = Transform::translation(-(bounds.origin.x + bounds.size.width / 2),
                                           -(bounds.origin.y + bounds.size.height / 2));
    return toCentre.concat(transform).concat(Transform::translation(center.x, center.y));
}

Transform View::transformToWindow(bool usePresentation) const
{
    Transform result;
    // The root is left out: its own bounds coordinates are the window coordinates.
    for (const View* v = this; v && v->superview_; v = v->superview_)
        result = result.concat(v->transformToSuperview(usePresentation));
    return result;
}

Point View::convertPointTo(Point point, const View* view) const
{
    Point inWindow = transformToWindow(false).apply(point);
    if (!view)
        return inWindow;
    return view->transformToWindow(false).inverted().apply(inWindow);
}

Point View::convertPointFrom(Point point, const View* view) const
{
    Point inWindow = view ? view->transformToWindow(false).apply(point) : point;
    return transformToWindow(false).inverted().apply(inWindow);
}

Rect View::convertRectTo(Rect rect, const View* view) const
{
    auto toWindow = transformToWindow(false);
    // The transforms are joined before the rectangle is mapped. Boxing it once in the window and
    // again in the view could enlarge it when a rotation is involved.
    auto full = view ? toWindow.concat(view->transformToWindow(false).inverted()) : toWindow;
    return full.apply(rect);
}

Rect View::convertRectFrom(Rect rect, const View* view) const
{
    auto fromWindow = transformToWindow(false).inverted();
    auto full = view ? view->transformToWindow(false).concat(fromWindow) : fromWindow;
    return full.apply(rect);
}

View* View::hitTest(Point point, const Event* event)
{
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01f)
        return nullptr;
    // Subviews are not asked about a point outside, even where they reach beyond the bounds.
    if (!pointInside(point, event))
        return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto& subview = *it;
        Point inSubview = subview->transformToSuperview(false).inverted().apply(point);
        if (auto hit = subview->hitTest(inSubview, event))
            return hit;
    }
    return this;
}

bool View::pointInside(Point point, const Event*) const
{
    return bounds_.contains(point);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time; moving it ends a gesture in progress.
    if (auto previous = recognizer->view(); previous && previous != this)
        previous->removeGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end())
        return;
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end())
        return;
    auto removed = std::move(*it);
    recognizers_.erase(it);
    // A gesture in progress ends here; it would otherwise go on running on its next view.
    removed->forceCancel();
    removed->setView(nullptr);
    removed->reset();
}

void View::setNeedsDisplay()
{
    if (auto w = window())
        w->invalidateRect(paintedExtentInWindow());
}

void View::draw(GraphicsContext&) {}

void View::renderInContext(GraphicsContext& context)
{
    Renderer::renderTree(*this, context, std::nullopt);
}

bool View::coversOpaquely(Rect rect) const
{
    bool filled = opaque_ || (backgroundColor_ && backgroundColor_->a >= 1);
    return filled && encloses(presentation().bounds, rect);
}

void View::setNeedsLayout()
{
    needsLayout_ = true;
    markSubtreeNeedsLayout();
}

void View::markSubtreeNeedsLayout()
{
    // Climbing ends at a marked view, since the call that marked it went on to its ancestors.
    for (View* view = this; view && !view->subtreeNeedsLayout_; view = view->superview_)
        view->subtreeNeedsLayout_ = true;
}

void View::layoutIfNeeded()
{
    if (!subtreeNeedsLayout_)
        return;
    // Both flags are cleared before the work, so a request made inside layoutSubviews is kept for
    // later.
    subtreeNeedsLayout_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    // Subviews come after their parent, whose layout may have resized them, and are copied because
    // their layout may change the list.
    for (auto& subview : std::vector(subviews_))
        subview->layoutIfNeeded();
}

void View::sizeToFit()
{
    Size fitted = sizeThatFits(bounds_.size);
    Rect f = frame();
    // The top left corner stays and center moves: at x = 10, shrinking from 100 to 60 wide takes
    // center from 60 to 40.
    setFrame({f.origin, fitted});
}

Responder* View::nextResponder() const
{
    if (controller_)
        return controller_;
    return superview_;
}

std::string View::className() const
{
    // typeid of *this names the actual derived class. The demangled name is allocated with malloc
    // and so is freed here; if demangling fails the raw name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

View::Presentation View::presentation() const
{
    if (!isAnimating())
        return {center_, bounds_, transform_, alpha_};
    // One reading of the time serves all four tracks, so they show the same instant.
    double t = now();
    return {centerTrack_.valueAt(t, center_), boundsTrack_.valueAt(t, bounds_),
            transformTrack_.valueAt(t, transform_), alphaTrack_.valueAt(t, alpha_)};
}

void View::removeAllAnimations()
{
    if (!isAnimating())
        return;
    // Stopping a track jumps to the stored final value, so the area left and the area reached both
    // need repainting.
    invalidatePaintedExtent();
    centerTrack_.stop();
    boundsTrack_.stop();
    transformTrack_.stop();
    alphaTrack_.stop();
    invalidatePaintedExtent();
}

bool View::isAnimating() const
{
    return centerTrack_.isRunning() || boundsTrack_.isRunning() || transformTrack_.isRunning()
        || alphaTrack_.isRunning();
}

bool View::finishEndedAnimations(double time)
{
    if (centerTrack_.hasEndedBy(time))
        centerTrack_.stop();
    if (boundsTrack_.hasEndedBy(time))
        boundsTrack_.stop();
    if (transformTrack_.hasEndedBy(time))
        transformTrack_.stop();
    if (alphaTrack_.hasEndedBy(time))
        alphaTrack_.stop();
    return isAnimating();
}

Rect View::extentIn(const Transform& toWindow) const
{
    auto present = presentation();
    if (hidden_)
        return {};
    Rect own = toWindow.apply(present.bounds);
    if (clipsToBounds_)
        return own;
    Rect extent = own;
    // Without clipping, subviews may paint outside the bounds, so their extents are joined in,
    // each mapped through its place on screen now.
    for (const auto& subview : subviews_)
        extent = extent.united(subview->extentIn(subview->transformToSuperview(true).concat(toWindow)));
    return extent;
}

Rect View::paintedExtentInWindow() const
{
    // Clipping ancestors bound what a view can paint.
    Rect extent = extentIn(transformToWindow(true));
    // Each clipping ancestor cuts the area down to its bounds on screen; the root is not counted
    // among them.
    for (const View* v = superview_; v && v->superview_; v = v->superview_) {
        if (v->clipsToBounds_)
            extent = extent.intersection(v->transformToWindow(true).apply(v->presentation().bounds));
    }
    return extent;
}

void View::invalidatePaintedExtent()
{
    if (auto w = window())
        w->invalidateRect(paintedExtentInWindow());
}

void View::autoresizeSubviews(Size oldSize)
{
    if (!autoresizesSubviews_)
        return;
    for (auto& subview : subviews_) {
        if (subview->autoresizingMask_ != AutoresizingNone)
            subview->autoresize(oldSize, bounds_.size);
    }
}

// Distributes the change of the parent's size over the flexible parts of each axis in proportion
// to their present sizes, as is usual for autoresizing.
void View::autoresize(Size oldParent, Size newParent)
{
    auto resizeAxis = [](float parentOld, float parentNew, float start, float length, bool flexStart,
                         bool flexLength, bool flexEnd, float& newStart, float& newLength) {
        // With the parent going from 100 to 140, start 20, length 60 and end 20, and length and
        // end flexible, 80 points share the change of 40: length gains 30 and becomes 90, and end
        // is left with 30. With no flexible part, start and length stay and the end margin takes
        // the change.
        float end = parentOld - start - length;
        float delta = parentNew - parentOld;
        float flexible = (flexStart ? start : 0) + (flexLength ? length : 0) + (flexEnd ? end : 0);
        int count = int(flexStart) + int(flexLength) + int(flexEnd);
        newStart = start;
        newLength = length;
        if (count == 0)
            return;
        // If the flexible parts are all zero there is no proportion to go by, so they share
        // equally: a view of full width between two flexible margins gains 20 on the left when the
        // parent grows by 40.
        auto share = [&](float part) { return flexible > 0 ? delta * part / flexible : delta / float(count); };
        if (flexStart)
            newStart += share(start);
        if (flexLength)
            newLength += share(length);
    };
    Rect f = frame();
    Rect result = f;
    resizeAxis(oldParent.width, newParent.width, f.minX(), f.width(), autoresizingMask_ & AutoresizingFlexibleLeftMargin,
               autoresizingMask_ & AutoresizingFlexibleWidth, autoresizingMask_ & AutoresizingFlexibleRightMargin,
               result.origin.x, result.size.width);
    resizeAxis(oldParent.height, newParent.height, f.minY(), f.height(), autoresizingMask_ & AutoresizingFlexibleTopMargin,
               autoresizingMask_ & AutoresizingFlexibleHeight, autoresizingMask_ & AutoresizingFlexibleBottomMargin,
               result.origin.y, result.size.height);
    // A parent shrinking from 100 to 20 would take a flexible length of 60 down to -20 when
    // nothing else gives way.
    result.size.width = std::max(0.0f, result.size.width);
    result.size.height = std::max(0.0f, result.size.height);
    if (result != f)
        setFrame(result);
}

} // namespace ui
