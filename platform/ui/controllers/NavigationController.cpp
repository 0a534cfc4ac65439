/*
 * Shows the last screen of a stack inside a container view, with a navigation bar laid over it.
 * The hidden flag and the bar's style decide where the content goes: contentFrame turns them into
 * a rectangle and layoutContent applies it, once the view is loaded, after a style change and when
 * the bar is hidden or shown. The bar and its motion state are shared objects, so a slide can end
 * after the controller is gone. Appearance calls, rotation questions and keys are passed to the
 * top screen.
 */
#include "platform/ui/controllers/NavigationController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/controllers/NavigationBar.h"

#include <algorithm>

namespace ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController)
    : bar_(std::make_shared<NavigationBar>())
{
    setWantsFullScreenLayout(true);
    bar_->setStyleChangeHandler([this] { layoutContent(); });
    if (rootViewController) {
        rootViewController->setParentViewController(this);
        stack_.push_back(std::move(rootViewController));
        // The bar keeps a plain pointer to an item that lives inside the screen, and the parameter
        // has been moved from, so the item is taken from the stack.
        bar_->setItem(&stack_.back()->navigationItem());
    }
}

NavigationController::~NavigationController()
{
    // A running slide may keep the bar alive longer than this controller, so the handler capturing
    // this and the item pointer are both cleared.
    bar_->setStyleChangeHandler(nullptr);
    bar_->setItem(nullptr);
    // Screens may be held elsewhere too, and their parent pointer is a plain one.
    for (auto& controller : stack_)
        controller->setParentViewController(nullptr);
}

ViewController* NavigationController::visibleViewController() const
{
    if (auto modal = modalViewController())
        return modal.get();
    return topViewController();
}

Rect NavigationController::barFrame() const
{
    // The cast is needed because view() is not const; with the view already loaded it makes
    // nothing.
    float width = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds().width()
                                 : Screen::mainScreen().bounds().width();
    return {{0, Screen::kStatusBarHeight}, {width, NavigationBar::kHeight}};
}

Rect NavigationController::contentFrame() const
{
    Size size = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds().size
                               : Screen::mainScreen().bounds().size;
    auto* top = topViewController();
    float y = 0;
    // A full-screen layout starts at 0. Otherwise an opaque bar pushes the content down by its 44
    // points, while a hidden or translucent one leaves it just below the status bar.
    if (!top || !top->wantsFullScreenLayout())
        y = (barMotion_->hidden || bar_->isTranslucent()) ? Screen::kStatusBarHeight : Screen::kStatusBarHeight + NavigationBar::kHeight;
    return {{0, y}, {size.width, size.height - y}};
}

void NavigationController::loadView()
{
    auto container = std::make_shared<View>(Screen::mainScreen().bounds());
    container->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Set first, because barFrame and layoutContent below read the loaded view.
    setView(container);
    if (auto* top = topViewController())
        container->addSubview(top->view());
    bar_->setFrame(barFrame());
    bar_->setHidden(barMotion_->hidden);
    // Added after the screen's view, so that the bar lies on top of it.
    container->addSubview(bar_);
    layoutContent();
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    auto* top = topViewController();
    if (!top || !top->isViewLoaded())
        return;
    Rect frame = contentFrame();
    top->view()->setFrame(frame);
    if (auto* scrolling = dynamic_cast<ScrollView*>(top->view().get()))
        keepContentClearOfTheBar(*scrolling, frame);
}

// A scrolling screen under a translucent bar starts below it and scrolls on under it.
void NavigationController::keepContentClearOfTheBar(ScrollView& scrolling, Rect frame)
{
    bool underBar = !barMotion_->hidden && bar_->isTranslucent();
    // For a screen starting below the status bar this is 44; one with full-screen layout has the
    // status bar's height added.
    float covered = underBar ? std::max(0.0f, barFrame().maxY() - frame.minY()) : 0;
    EdgeInsets inset = scrolling.contentInset();
    if (inset.top == covered)
        return;
    // Judged against the old inset, before it is replaced. A list resting at offset 0 with inset 0
    // moves to -44 when the inset becomes 44; one scrolled to 100 stays there.
    bool atTop = scrolling.contentOffset().y <= -inset.top;
    inset.top = covered;
    scrolling.setContentInset(inset);
    if (atTop || scrolling.contentOffset().y < -covered)
        scrolling.setContentOffset({scrolling.contentOffset().x, -covered});
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (hidden == barMotion_->hidden)
        return;
    barMotion_->hidden = hidden;
    // Makes the end of any earlier slide stale, so it cannot hide a bar that has since been shown
    // again.
    unsigned long generation = ++barMotion_->generation;
    Rect shown = barFrame();
    Rect away{{shown.minX(), -shown.height()}, shown.size};
    if (!animated || !isViewLoaded() || !view()->window()) {
        bar_->removeAllAnimations();
        ViewAnimation::withoutAnimation([&] {
            bar_->setFrame(shown);
            bar_->setHidden(hidden);
            layoutContent();
        });
        return;
    }
    // The bar slides up out of the screen, or down into it; it is hidden once it is out.
    if (!hidden) {
        ViewAnimation::withoutAnimation([&] {
            bar_->setFrame(away);
            bar_->setHidden(false);
        });
    }
    ViewAnimation::begin();
    ViewAnimation::setDuration(kBarAnimationDuration);
    // Captures no this, only shared state. After hiding, the frame returns to its usual place
    // while the bar is invisible.
    ViewAnimation::setDidStop([motion = barMotion_, bar = bar_, generation, shown](bool) {
        if (generation != motion->generation || !motion->hidden)
            return;
        bar->setHidden(true);
        bar->setFrame(shown);
    });
    bar_->setFrame(hidden ? away : shown);
    // Inside the animation block, so the content moves together with the bar.
    layoutContent();
    ViewAnimation::commit();
}

void NavigationController::viewWillAppear(bool animated)
{
    if (auto* top = topViewController())
        top->viewWillAppear(animated);
}

void NavigationController::viewDidAppear(bool animated)
{
    if (auto* top = topViewController())
        top->viewDidAppear(animated);
}

void NavigationController::viewWillDisappear(bool animated)
{
    if (auto* top = topViewController())
        top->viewWillDisappear(animated);
}

void NavigationController::viewDidDisappear(bool animated)
{
    if (auto* top = topViewController())
        top->viewDidDisappear(animated);
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const
{
    auto* top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

bool NavigationController::handleKey(Key key)
{
    auto* top = topViewController();
    return top && top->handleKey(key);
}

bool NavigationController::handleKeyCommand(const KeyCommand& command)
{
    auto* top = topViewController();
    return top && top->handleKeyCommand(command);
}

} // namespace ui
