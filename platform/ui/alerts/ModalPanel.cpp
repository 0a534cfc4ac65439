/*
 * Carries a panel through its phases: Idle, Waiting in the queue, Shown, Dismissing and Idle
 * again. showOverScreen hands it to the shared queue, appearOver animates it in over its backdrop,
 * and a tap or key reports the click and then dismisses the panel unless the click's handler has
 * already done so. Tests of phase_ turn repeated or late calls into no-ops, so dismissal changes
 * it before it tells the delegate.
 */
#include "platform/ui/alerts/ModalPanel.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "platform/ui/alerts/ModalPanelQueue.h"
#include "platform/ui/alerts/PanelBackdrop.h"
#include "platform/ui/alerts/PanelButtonArt.h"

namespace ui {

namespace {
constexpr float kButtonTitleSize = 17;
} // namespace

ModalPanel::~ModalPanel() = default;

std::optional<std::string> ModalPanel::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return titles_[std::size_t(index)];
}

Button* ModalPanel::buttonAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return nullptr;
    return buttons_[std::size_t(index)];
}

int ModalPanel::appendButton(std::string title)
{
    // The index is also the position in buttons_ and titles_, which grow together; the tap handler
    // captures it, so buttons must keep their places.
    const int index = numberOfButtons();
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    button->setTitleFont(Font::boldSystemFontOfSize(kButtonTitleSize));
    button->setTitleColor(palette::panelText);
    button->addTarget(this, [this, index](Control&) { tapButtonAtIndex(index); }, ControlEventTouchUpInside);
    buttons_.push_back(button.get());
    titles_.push_back(std::move(title));
    addSubview(std::move(button));
    return index;
}

void ModalPanel::contentsDidChange()
{
    setNeedsLayout();
    // Outside Shown the panel is just marked for layout: a waiting one is placed by appearOver,
    // and one going away is not moved back.
    if (phase_ != Phase::Shown)
        return;
    place(shownFrameIn(windowBounds()));
    layoutIfNeeded();
}

void ModalPanel::place(Rect frame)
{
    // Bounds and centre rather than the frame: the frame of a scaled panel is not its size.
    setBounds({bounds().origin, frame.size});
    setCenter(frame.center());
}

void ModalPanel::giveButtonArt(Button& button, Color top, Color bottom)
{
    const Size size = button.bounds().size;
    auto art = button.backgroundImageForState(ControlStateNormal);
    if (art && art->width() == size.width && art->height() == size.height)
        return;
    button.setBackgroundImage(PanelButtonArt::picture(size, top, bottom));
}

Rect ModalPanel::windowBounds() const
{
    return superview() ? superview()->bounds() : Rect{};
}

void ModalPanel::showOverScreen(Rect screenBounds)
{
    if (phase_ != Phase::Idle)
        return;
    // Set before enqueue, so that a call to appearOver from within it would not have its Shown
    // overwritten by Waiting.
    phase_ = Phase::Waiting;
    ModalPanelQueue::shared().enqueue(std::static_pointer_cast<ModalPanel>(shared_from_this()), screenBounds);
}

void ModalPanel::appearOver(PanelBackdrop& backdrop)
{
    phase_ = Phase::Shown;
    backdrop_ = &backdrop;
    setUserInteractionEnabled(true);
    const Rect screen = windowBounds();
    // The start state is set without animation, and layout is done before the look is applied, so
    // that just the change of look and the backdrop's fade are animated.
    ViewAnimation::withoutAnimation([&] {
        place(shownFrameIn(screen));
        layoutIfNeeded();
        applyAppearingLook(screen);
        backdrop.setAlpha(0);
    });
    ViewAnimation::animate(transitionDuration(), [&] {
        applyShownLook(screen);
        backdrop.setAlpha(1);
    });
}

void ModalPanel::forgetPresentation()
{
    phase_ = Phase::Idle;
    backdrop_ = nullptr;
}

bool ModalPanel::keyPressed(Key key)
{
    if (phase_ != Phase::Shown)
        return false;
    auto index = buttonIndexForKey(key);
    if (!index)
        return false;
    tapButtonAtIndex(*index);
    return true;
}

void ModalPanel::tapButtonAtIndex(int index)
{
    if (phase_ != Phase::Shown)
        return;
    // The handler may drop the last outside reference to the panel, whose fields are still used
    // after it returns.
    auto keepAlive = shared_from_this();
    reportingClick_ = true;
    notifyClicked(index);
    reportingClick_ = false;
    if (phase_ == Phase::Shown)
        dismissWithClickedButtonIndex(index, true);
}

void ModalPanel::dismissWithClickedButtonIndex(int index, bool animated)
{
    if (phase_ == Phase::Waiting) {
        withdrawWaiting(index);
        return;
    }
    if (phase_ != Phase::Shown)
        return;
    phase_ = Phase::Dismissing;
    // No second click while it goes.
    setUserInteractionEnabled(false);
    auto keepAlive = shared_from_this();
    notifyWillDismiss(index);
    // The finish step holds a weak pointer, so a running animation or posted task does not itself
    // keep the panel alive; if the panel has gone, it does nothing.
    std::weak_ptr<View> weakSelf = keepAlive;
    auto finish = [weakSelf, index] {
        if (auto self = std::static_pointer_cast<ModalPanel>(weakSelf.lock()))
            self->finishDismissal(index);
    };
    if (animated) {
        const Rect screen = windowBounds();
        ViewAnimation::animate(
            transitionDuration(),
            [&] {
                applyDisappearingLook(screen);
                if (backdrop_)
                    backdrop_->setAlpha(0);
            },
            [finish](bool) { finish(); });
        return;
    }
    // Without animation, a dismissal from inside the click handler is finished on the run loop, so
    // closing and notifyDidDismiss come after that handler returns.
    if (reportingClick_)
        base::RunLoop::main().post(finish);
    else
        finishDismissal(index);
}

void ModalPanel::finishDismissal(int index)
{
    if (phase_ != Phase::Dismissing)
        return;
    auto keepAlive = shared_from_this();
    // Idle before the delegate is told, so that it can show this panel again from
    // notifyDidDismiss; the queue is asked for the next panel only after that.
    phase_ = Phase::Idle;
    backdrop_ = nullptr;
    setUserInteractionEnabled(true);
    ModalPanelQueue::shared().closeVisiblePanel(*this);
    notifyDidDismiss(index);
    ModalPanelQueue::shared().showNextIfIdle();
}

void ModalPanel::withdrawWaiting(int index)
{
    auto keepAlive = shared_from_this();
    ModalPanelQueue::shared().withdraw(*this);
    // A waiting panel is not on screen, so there is nothing to animate and both notices are sent
    // at once.
    phase_ = Phase::Idle;
    notifyWillDismiss(index);
    notifyDidDismiss(index);
}

} // namespace ui
