/*
 * Presents one controller's view over another's and takes it away again, with at most one movement
 * under way. Both directions link or look up the controllers, put the incoming view into the
 * parent, and pack the remaining work into a finish closure that runs at once or after animate().
 * The closure of a running movement sits in shared state, so the next transition can complete it
 * early. Closures reach the presenter through a handle that is cleared when the controller is
 * destroyed.
 */
#include "platform/ui/controllers/ModalTransition.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ViewController.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ui {

namespace {

// Flat enough to look edge-on, yet still a transform that can be inverted.
constexpr float kEdgeOn = 0.001f;

// A presenter as the closures of a movement see it: null once it is destroyed.
using PresenterHandle = std::shared_ptr<ViewController*>;

// The generation tells a late animation callback whether its movement is still the current one. A
// non-null complete means that a movement is under way.
struct Running {
    unsigned long generation = 0;
    std::function<void()> complete;
    std::vector<PresenterHandle> presenters;
};

Running& running()
{
    static Running state;
    // A test or host starting again drops what was moving; nothing is told.
    static const bool forgottenOnReset = [] {
        Application::shared().addResetHandler([] {
            state.complete = nullptr;
            state.presenters.clear();
            // Makes stop callbacks of the dropped movement fail their generation check.
            ++state.generation;
        });
        return true;
    }();
    (void)forgottenOnReset;
    return state;
}

// Taken out before it runs: what it does may start the next transition.
void completeRunning()
{
    auto complete = std::move(running().complete);
    running().complete = nullptr;
    if (complete)
        complete();
}

PresenterHandle presenterHandle(ViewController& presenter)
{
    auto& handles = running().presenters;
    // A count of one means that just this list still holds the handle: the closures that shared it
    // are gone, so it can be dropped.
    std::erase_if(handles, [](const PresenterHandle& handle) { return handle.use_count() == 1; });
    handles.push_back(std::make_shared<ViewController*>(&presenter));
    return handles.back();
}

// Gives the number of subviews when the child is not among them.
std::size_t indexIn(const View& parent, const View& child)
{
    const auto& siblings = parent.subviews();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& v) { return v.get() == &child; });
    return std::size_t(it - siblings.begin());
}

Rect presentedFrame(const ViewController& presented, const View& parent)
{
    Rect frame = parent.bounds();
    frame.origin = {0, 0};
    // With a status bar 20 high, a parent 480 high gives a frame starting at 20 and 460 high.
    if (!presented.wantsFullScreenLayout()) {
        frame.origin.y += Screen::kStatusBarHeight;
        frame.size.height -= Screen::kStatusBarHeight;
    }
    return frame;
}

// Runs the movement of `leaving` off and `arriving` on, then `done`. The views are back in their
// model state (no transform added, shown, opaque) once it has finished, early or not.
void animate(ModalTransitionStyle style, const std::shared_ptr<View>& leaving, const std::shared_ptr<View>& arriving,
             bool presenting, std::function<void()> done)
{
    // The appearance callbacks made before this point may have started another movement, which has
    // to end before its state is replaced.
    ModalTransition::finishRunning();
    auto& state = running();
    unsigned long generation = ++state.generation;
    // Matched by the end call in the completion, which runs once because it is taken out of the
    // shared state first.
    Application::shared().beginIgnoringInteractionEvents();
    // Read before the switch below moves, hides or fades anything, since these are the values the
    // completion restores.
    const Transform leavingTransform = leaving->transform();
    const Transform arrivingTransform = arriving->transform();
    const Point leavingCenter = leaving->center();
    const Point arrivingCenter = arriving->center();
    const float leavingAlpha = leaving->alpha();
    const float arrivingAlpha = arriving->alpha();
    const bool leavingHidden = leaving->isHidden();
    const bool arrivingHidden = arriving->isHidden();
    state.complete = [=] {
        for (const auto& view : {leaving, arriving})
            view->removeAllAnimations();
        ViewAnimation::withoutAnimation([&] {
            leaving->setTransform(leavingTransform);
            arriving->setTransform(arrivingTransform);
            leaving->setCenter(leavingCenter);
            arriving->setCenter(arrivingCenter);
            leaving->setAlpha(leavingAlpha);
            arriving->setAlpha(arrivingAlpha);
            leaving->setHidden(leavingHidden);
            arriving->setHidden(arrivingHidden);
        });
        Application::shared().endIgnoringInteractionEvents();
        done();
    };
    // If movement 4 is finished early and movement 5 begins, a late stop from 4 finds 5 here and
    // leaves the new one alone.
    auto finishIfCurrent = [generation](bool) {
        if (running().generation == generation)
            completeRunning();
    };

    switch (style) {
    case ModalTransitionStyle::FlipHorizontal: {
        // The leaving screen turns edge-on, then the arriving one turns from edge-on to face us.
        const double half = ModalTransition::kFlipDuration / 2;
        // The arriving view already lies in the parent, so it would show during the first half if
        // it weren't hidden.
        arriving->setHidden(true);
        ViewAnimation::begin();
        ViewAnimation::setDuration(half);
        ViewAnimation::setCurve(AnimationCurve::EaseIn);
        ViewAnimation::setDidStop([=](bool) {
            if (running().generation != generation)
                return;
            ViewAnimation::withoutAnimation([&] {
                leaving->setHidden(true);
                arriving->setHidden(arrivingHidden);
                // Set without animation so that the second half starts from the narrow state: a
                // view 320 wide opens from 0.32.
                arriving->setTransform(Transform::scale(kEdgeOn, 1).concat(arrivingTransform));
            });
            ViewAnimation::begin();
            ViewAnimation::setDuration(half);
            ViewAnimation::setCurve(AnimationCurve::EaseOut);
            ViewAnimation::setDidStop(finishIfCurrent);
            arriving->setTransform(arrivingTransform);
            ViewAnimation::commit();
        });
        leaving->setTransform(Transform::scale(kEdgeOn, 1).concat(leavingTransform));
        ViewAnimation::commit();
        break;
    }
    case ModalTransitionStyle::CoverVertical: {
        // The presented screen rises from below the screen and sinks back there.
        auto& moving = presenting ? arriving : leaving;
        // With a parent 480 high and a resting centre at y 240, the view starts from, or sinks to,
        // y 720. Without a parent its own height is the distance.
        const float drop = moving->superview() ? moving->superview()->bounds().height() : moving->frame().height();
        const Point rest = moving->center();
        if (presenting)
            ViewAnimation::withoutAnimation([&] { moving->setCenter({rest.x, rest.y + drop}); });
        ViewAnimation::begin();
        ViewAnimation::setDuration(ModalTransition::kSlideDuration);
        ViewAnimation::setCurve(presenting ? AnimationCurve::EaseOut : AnimationCurve::EaseIn);
        ViewAnimation::setDidStop(finishIfCurrent);
        // A dismissed view ends below the screen, and the completion then puts its centre back at
        // rest before it is removed.
        moving->setCenter(presenting ? rest : Point{rest.x, rest.y + drop});
        ViewAnimation::commit();
        break;
    }
    case ModalTransitionStyle::CrossDissolve:
    // Both styles share the same fade. Only the presented view changes its alpha, with the
    // presenter's view opaque or not as it was.
    case ModalTransitionStyle::PartialCurl: {
        auto& fading = presenting ? arriving : leaving;
        const float shown = fading->alpha();
        if (presenting)
            ViewAnimation::withoutAnimation([&] { fading->setAlpha(0); });
        ViewAnimation::begin();
        ViewAnimation::setDuration(ModalTransition::kFadeDuration);
        ViewAnimation::setDidStop(finishIfCurrent);
        fading->setAlpha(presenting ? shown : 0);
        ViewAnimation::commit();
        break;
    }
    }
}

// The window a presentation goes into when the presenting screen is on none yet.
std::shared_ptr<View> fallbackParent()
{
    if (auto* key = Application::shared().keyWindow())
        return key->shared_from_this();
    return nullptr;
}

} // namespace

void ModalTransition::present(ViewController& presenter, std::shared_ptr<ViewController> presented, bool animated)
{
    // Ending the earlier movement first matters because its completion may change superviews and
    // links that are read below.
    finishRunning();
    auto leaving = presenter.view();
    std::shared_ptr<View> parent = leaving->superview() ? leaving->superview()->shared_from_this() : fallbackParent();
    presenter.modal_ = presented;
    presented->presenting_ = &presenter;
    if (!parent) {
        // Nowhere on screen: the screens are only linked.
        presenter.modalSlot_ = {};
        return;
    }
    // False when the parent is the key window fallback, in which case the new view goes on top of
    // its subviews.
    bool presenterShown = leaving->superview() == parent.get();
    std::size_t index = presenterShown ? indexIn(*parent, *leaving) : parent->subviews().size();
    // Remembers where the presenter's view stood, since that view leaves the parent once the
    // presentation is finished.
    presenter.modalSlot_ = {parent, index, presenterShown};

    auto arriving = presented->view();
    arriving->setFrame(presentedFrame(*presented, *parent));
    if (presenterShown)
        presenter.viewWillDisappear(animated);
    presented->viewWillAppear(animated);
    // Directly above the presenter's view when that is shown, so a presenter at index 2 puts the
    // new view at 3.
    parent->insertSubview(arriving, index + (presenterShown ? 1 : 0));

    auto handle = presenterHandle(presenter);
    auto finish = [handle, presented, leaving, presenterShown, animated] {
        ViewController* presenterNow = *handle;
        // The presenter's view stays if a living presenter is by now linked to another screen, or
        // to none.
        if (presenterShown && leaving->superview() && (!presenterNow || presenterNow->modal_ == presented))
            leaving->removeFromSuperview();
        if (presenterShown && presenterNow)
            presenterNow->viewDidDisappear(animated);
        presented->viewDidAppear(animated);
    };
    if (!animated || !presenterShown) {
        finish();
        return;
    }
    animate(presented->modalTransitionStyle(), leaving, arriving, true, finish);
}

void ModalTransition::dismiss(ViewController& presenter, bool animated)
{
    finishRunning();
    auto presented = presenter.modal_;
    if (!presented)
        return;
    // The screens presented over the one going away go with it, without a movement of their own.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Ordered from the nearest screen to the topmost. The shared pointers keep all of them alive
    // while unlink clears the links between them.
    for (auto c = presented; c; c = c->modal_)
        chain.push_back(c);
    auto top = chain.back();
    // An unloaded view is not asked for, as that could load it just to take it away.
    auto leaving = top->isViewLoaded() ? top->view() : nullptr;
    bool leavingShown = leaving && leaving->superview();
    const ViewController::ModalSlot slot = presenter.modalSlot_;
    presenter.modalSlot_ = {};

    auto handle = presenterHandle(presenter);
    auto unlink = [handle, chain] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->presenting_ = nullptr;
            (*it)->modal_ = nullptr;
            (*it)->modalSlot_ = {};
        }
        if (ViewController* presenterNow = *handle)
            presenterNow->modal_ = nullptr;
    };
    auto parent = slot.parent.lock();
    // Appearance calls here pass false whatever was asked for, and the presenter gets none.
    if (!parent || !slot.presenterShown) {
        // The presenter was on no screen: the presented screen just goes.
        if (leavingShown)
            top->viewWillDisappear(false);
        if (leaving)
            leaving->removeFromSuperview();
        unlink();
        if (leavingShown)
            top->viewDidDisappear(false);
        return;
    }

    auto arriving = presenter.view();
    std::size_t index = std::min(slot.index, parent->subviews().size());
    presenter.viewWillAppear(animated);
    if (leavingShown)
        top->viewWillDisappear(animated);
    // The presenter must go in beneath the view on its way out. If the stored index is 2 but that
    // view now stands at 1, the presenter is inserted at 1 and the other moves up to 2.
    if (leavingShown && leaving->superview() == parent.get())
        index = std::min(index, indexIn(*parent, *leaving));
    parent->insertSubview(arriving, index);

    auto finish = [handle, top, leaving, leavingShown, animated, unlink] {
        if (leavingShown)
            leaving->removeFromSuperview();
        // Links are cleared before the did-disappear and did-appear calls, so a presenter that
        // presents again from there starts unlinked.
        unlink();
        if (leavingShown)
            top->viewDidDisappear(animated);
        if (ViewController* presenterNow = *handle)
            presenterNow->viewDidAppear(animated);
    };
    if (!animated || !leavingShown) {
        finish();
        return;
    }
    // The style is that of the screen this presenter presented, even when the view moving off
    // belongs to one further up the chain.
    animate(presented->modalTransitionStyle(), leaving, arriving, false, finish);
}

// Clears the pointer shared with pending closures, which then skip their calls to this controller.
// A controller may have several handles, so the search goes on after a match.
void ModalTransition::controllerWillBeDestroyed(ViewController& controller)
{
    for (auto& handle : running().presenters) {
        if (*handle == &controller)
            *handle = nullptr;
    }
}

bool ModalTransition::isRunning()
{
    // Already false while a completion runs, because it is taken out before being called.
    return running().complete != nullptr;
}

// Restores the views and makes the outstanding appearance calls before returning; with no movement
// under way it does nothing.
void ModalTransition::finishRunning()
{
    completeRunning();
}

} // namespace ui
