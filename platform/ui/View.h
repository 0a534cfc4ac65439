#pragma once

#include "platform/ui/AnimationTrack.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Transform.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class GestureRecognizer;
class GraphicsContext;
class Window;

// How a view follows its parent's size changes (the bits may be combined).
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1,
    AutoresizingFlexibleWidth = 2,
    AutoresizingFlexibleRightMargin = 4,
    AutoresizingFlexibleTopMargin = 8,
    AutoresizingFlexibleHeight = 16,
    AutoresizingFlexibleBottomMargin = 32,
};

// A rectangle of the screen with its own coordinate space (its bounds), drawn by itself and its
// subviews, which it owns. Geometry is the model: it changes at once, also inside an animation,
// where only the drawing (the presentation) moves from the old look to the new one.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // frame is the bounds' size around the centre, in the parent's bounds coordinates; with a
    // transform it is the box around the transformed bounds.
    Rect frame() const;
    virtual void setFrame(Rect frame);
    // The origin of the bounds is the offset of the content (scroll views move it).
    Rect bounds() const { return bounds_; }
    virtual void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    // About the centre.
    Transform transform() const { return transform_; }
    void setTransform(Transform transform);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    // A background known to cover the view entirely lets drawing skip what lies under it.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool value) { autoresizesSubviews_ = value; }

    // The tree. Adding a view that has a parent moves it; the parent owns its subviews.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    // At index (clamped to the number of subviews); 0 is the back.
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* view) const;
    // This view if it has the tag, else the first match depth first in subview order.
    View* viewWithTag(int tag);
    Window* window() const;

    // Coordinate conversion between views' bounds spaces; null means the window's space.
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(Rect rect, const View* view) const;
    Rect convertRectFrom(Rect rect, const View* view) const;

    // Front to back; skips hidden, nearly transparent and non-interactive views and whatever
    // lies outside a view's bounds.
    virtual View* hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Drawing. draw() paints the view's own content in its bounds coordinates, under its subviews.
    void setNeedsDisplay();
    virtual void draw(GraphicsContext& context);
    // Marks a view paints on top of its subviews (scroll bars), in the same space as draw() and
    // within its bounds. drawsOverSubviews() says whether there is anything to paint now, so that
    // views without such marks cost the renderer nothing; a view changing them invalidates the
    // part of its bounds they cover.
    virtual bool drawsOverSubviews() const { return false; }
    virtual void drawOverSubviews(GraphicsContext&) {}
    // Drawing of the whole subtree as it looks now, into any context (a picture, the screen).
    void renderInContext(GraphicsContext& context);
    // True when the view's own drawing (background and draw()) paints every point of rect, in its
    // bounds space as drawn now (presentation().bounds), at full opacity, so that drawing may skip whatever lies under it there. An
    // opaque background colour or isOpaque() counts; a view drawing opaque content of its own (an
    // opaque picture filling it) says so by overriding this.
    virtual bool coversOpaquely(Rect rect) const;

    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return size.width > 0 ? bounds_.size : bounds_.size; }
    void sizeToFit();

    // The responder after a view: the controller that manages it, else its parent.
    Responder* nextResponder() const override;
    void setController(Responder* controller) { controller_ = controller; }
    Responder* controller() const { return controller_; }

    // What the view shows, for finding and describing it (scenario runs, tree dumps).
    virtual std::string displayedText() const { return {}; }
    virtual std::string pictureDescription() const { return {}; }
    std::string className() const;

    // The look being drawn: the model, or where a running animation has got to.
    struct Presentation {
        Point center;
        Rect bounds;
        Transform transform;
        float alpha = 1;
    };
    Presentation presentation() const;
    bool isAnimating() const;
    // Stops every running animation of this view: it is drawn as the model says from now on.
    void removeAllAnimations();
    // Drops animations whose time is over; true while one still runs.
    bool finishEndedAnimations(double now);
    // Maps this view's bounds space into its parent's (presentation when asked, else model).
    Transform transformToSuperview(bool usePresentation) const;
    // Maps this view's bounds space into the window's.
    Transform transformToWindow(bool usePresentation) const;
    // The part of the window this view and its subviews may paint, as drawn now.
    Rect paintedExtentInWindow() const;

protected:
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}
    virtual void willRemoveSubview(View*) {}
    virtual void didAddSubview(View*) {}
    // Called after the bounds size changed (before autoresizing of subviews).
    virtual void boundsSizeDidChange(Size) {}
    // Marks the whole painted extent as needing a redraw (call before and after a geometry change).
    void invalidatePaintedExtent();

private:
    void markSubtreeNeedsLayout();
    friend class Window;
    void attach(std::shared_ptr<View> view, std::size_t index);
    void detachFromSuperview();
    void notifyWindowChanged(Window* oldWindow);
    void autoresizeSubviews(Size oldSize);
    void autoresize(Size oldParentSize, Size newParentSize);
    Rect extentIn(const Transform& toWindow) const;

    Point center_;
    Rect bounds_;
    Transform transform_;
    float alpha_ = 1;
    int tag_ = 0;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    bool clipsToBounds_ = false;
    bool opaque_ = false;
    bool needsLayout_ = false;
    // This view or one below it waits for layout: a layout pass skips the clean parts of the tree
    // (it runs before every touch and every frame). Set on every ancestor of a view that waits.
    bool subtreeNeedsLayout_ = false;
    bool autoresizesSubviews_ = true;
    unsigned autoresizingMask_ = AutoresizingNone;
    std::optional<Color> backgroundColor_;
    View* superview_ = nullptr;
    Responder* controller_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;

    AnimationTrack<Point> centerTrack_;
    AnimationTrack<Rect> boundsTrack_;
    AnimationTrack<Transform> transformTrack_;
    AnimationTrack<float> alphaTrack_;
};

} // namespace ui
