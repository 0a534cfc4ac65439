/*
 * Forms the top of a view tree and passes the host's touches, text and keys down into it. Touches
 * go through pending layout to the touch dispatcher, while text and keys go to the focused
 * responder, with keys falling back to the front screen's view. In the other direction, changed
 * areas gather in a dirty region until a frame takes them. The first change after a clean state
 * calls one handler that all windows share.
 */
#include "platform/ui/Window.h"

#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/TouchDispatcher.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {
std::function<void()>& needsDisplayHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

Window::Window(Rect frame) : View(frame), touches_(std::make_unique<TouchDispatcher>(*this))
{
    // A window with a non-empty frame starts out dirty, so constructing one can already call the
    // display handler.
    invalidateRect(bounds());
}

// Defined here because destroying the unique_ptr needs the complete TouchDispatcher, which the
// header only declares.
Window::~Window() = default;

void Window::makeKeyAndVisible()
{
    // Must come before invalidateRect, which ignores a hidden window. The window must also be
    // owned by a shared_ptr, or shared_from_this throws.
    setHidden(false);
    Application::shared().windowBecameKey(std::static_pointer_cast<Window>(shared_from_this()));
    invalidateRect(bounds());
}

void Window::close()
{
    cancelTouches(0);
    if (auto focused = dynamic_cast<View*>(Responder::firstResponder()); focused && focused->isDescendantOf(this))
        focused->forceResignFirstResponder();
    Application::shared().windowClosed(this);
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow() == this;
}

void Window::setWindowLevel(WindowLevel level)
{
    if (level == level_)
        return;
    level_ = level;
    Application::shared().windowLevelChanged(*this);
    invalidateRect(bounds());
}

void Window::setRootView(std::shared_ptr<View> view)
{
    if (view == rootView_)
        return;
    if (rootView_)
        rootView_->removeFromSuperview();
    rootView_ = std::move(view);
    if (rootView_) {
        rootView_->setFrame(bounds());
        addSubview(rootView_);
    }
}

void Window::sendTouches(const std::vector<TouchInput>& inputs, double timestamp)
{
    // A finger lands on views where they are drawn: layout still pending (a bar that changed width
    // before any frame was drawn) is done first.
    layoutIfNeeded();
    if (!Application::shared().isIgnoringInteractionEvents()) {
        touches_->handle(inputs, timestamp);
        return;
    }
    // While interaction is ignored, new fingers are dropped but touches already under way can
    // still move and end. With finger 1 Began and finger 2 Moved, only finger 2 is passed on.
    std::vector<TouchInput> following;
    std::copy_if(inputs.begin(), inputs.end(), std::back_inserter(following),
                 [](const TouchInput& input) { return input.phase != TouchPhase::Began; });
    if (!following.empty())
        touches_->handle(following, timestamp);
}

void Window::cancelTouches(double timestamp)
{
    touches_->cancelAll(timestamp);
}

// Keys typed into this window go nowhere near a focused view of another (an alert over a form).
Responder* Window::focusedResponder() const
{
    auto* focused = Responder::firstResponder();
    auto* view = dynamic_cast<View*>(focused);
    // A focused responder that is not a view belongs to no window, so it is accepted here
    // whichever window asks.
    return focused && (!view || view->window() == this) ? focused : nullptr;
}

void Window::sendText(const std::string& text)
{
    if (auto focused = focusedResponder())
        focused->insertText(text);
}

void Window::sendKey(Key key)
{
    if (auto focused = focusedResponder()) {
        if (key == Key::Backspace)
            focused->deleteBackward();
        else
            focused->keyPressed(key);
        return;
    }
    if (auto* front = frontScreenView())
        front->keyPressed(key);
}

bool Window::sendKeyCommand(const KeyCommand& command)
{
    if (auto focused = focusedResponder())
        return focused->performKeyCommand(command);
    auto* front = frontScreenView();
    return front && front->performKeyCommand(command);
}

// A screen presented over the one the window shows takes that one's place among the window's
// subviews, in front of it while the two change places; the root view may have left by then.
View* Window::frontScreenView() const
{
    const auto& children = subviews();
    // Later subviews lie in front, so walking backwards finds the front-most first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->controller() && !(*child)->isHidden())
            return child->get();
    }
    return rootView_.get();
}

void Window::invalidateRect(Rect rect)
{
    rect = rect.intersection(bounds());
    if (rect.isEmpty() || isHidden())
        return;
    // Read before adding, so only the change from clean to dirty notifies: two invalidations
    // before takeDirtyRegion call the handler once.
    bool wasClean = dirty_.isEmpty();
    dirty_.add(rect);
    if (wasClean && needsDisplayHandler())
        needsDisplayHandler()();
}

DirtyRegion Window::takeDirtyRegion()
{
    auto taken = dirty_;
    dirty_.clear();
    return taken;
}

void Window::setNeedsDisplayHandler(std::function<void()> handler)
{
    needsDisplayHandler() = std::move(handler);
}

void Window::prepareFrame(double now)
{
    layoutIfNeeded();
    AnimatingViews::advanceFrame(now, [](View& view, Rect region) {
        // The moving view may sit in another window or in none, so the region goes to its own
        // window.
        if (auto w = view.window())
            w->invalidateRect(region);
    });
}

void Window::viewLeftWindow(View& view)
{
    touches_->viewLeftWindow(view);
    if (auto focused = dynamic_cast<View*>(Responder::firstResponder()); focused && focused->isDescendantOf(&view))
        focused->forceResignFirstResponder();
}

Responder* Window::nextResponder() const
{
    return nullptr;
}

} // namespace ui
