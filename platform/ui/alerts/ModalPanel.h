#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Button;
class PanelBackdrop;

// What alerts and action sheets share: a panel of titled buttons shown in a window of its own over
// a dimmed screen, one panel at a time (ModalPanelQueue), kept alive by the toolkit from show()
// until its closing animation is over. A tapped button first reports the click, then dismisses the
// panel unless the click already did.
class ModalPanel : public View {
public:
    ~ModalPanel() override;

    // On screen: from the moment the panel appears until its closing animation is over. A panel
    // waiting for another one to go is not visible yet.
    bool isVisible() const { return phase_ == Phase::Shown || phase_ == Phase::Dismissing; }
    // Closes the panel without a click being reported; will- and did-dismiss are. Animated, the
    // did-dismiss comes after the closing animation; otherwise at once, or, when asked for while a
    // click is being reported, just after that touch or key has been handled. A waiting panel is
    // withdrawn at once.
    void dismissWithClickedButtonIndex(int index, bool animated);

    int numberOfButtons() const { return int(titles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    // The button views, in index order (null outside); scenario runs find them by their titles.
    Button* buttonAtIndex(int index) const;

    // A key taps the button the panel gives it (Escape: cancel).
    bool keyPressed(Key key) override;

    // The queue's side: the panel has its window and appears in it now; the panel forgets it was
    // shown (the window went away without a dismissal, such as an application reset).
    void appearOver(PanelBackdrop& backdrop);
    void forgetPresentation();

protected:
    ModalPanel() = default;

    // Joins the queue of panels to be shown over a screen of these bounds.
    void showOverScreen(Rect screenBounds);
    // Index order is the subclass's: it appends its buttons in that order. Returns the index.
    int appendButton(std::string title);
    // Lays the panel out again after its contents changed, and places it anew when on screen.
    void contentsDidChange();

    // Where the panel stands when shown, as bounds size and centre in a window of these bounds.
    virtual Rect shownFrameIn(Rect windowBounds) const = 0;
    virtual double transitionDuration() const = 0;
    // The look the panel comes from and goes to; the shown look is the model's plain state.
    virtual void applyAppearingLook(Rect windowBounds) = 0;
    virtual void applyShownLook(Rect windowBounds) = 0;
    virtual void applyDisappearingLook(Rect windowBounds) = 0;
    virtual std::optional<int> buttonIndexForKey(Key key) const = 0;

    // The subclass tells its own delegate.
    virtual void notifyClicked(int index) = 0;
    virtual void notifyWillDismiss(int index) = 0;
    virtual void notifyDidDismiss(int index) = 0;

    // Puts the panel's bounds size and centre at the rectangle (a transform may be running).
    void place(Rect frame);
    // Gives the button the panel look in that gradient for its present size. Layout runs often and
    // the picture is costly, so one already of that size is kept.
    static void giveButtonArt(Button& button, Color top, Color bottom);

private:
    enum class Phase { Idle, Waiting, Shown, Dismissing };

    void tapButtonAtIndex(int index);
    void finishDismissal(int index);
    void withdrawWaiting(int index);
    Rect windowBounds() const;

    Phase phase_ = Phase::Idle;
    // While a click is being reported: the dismissal may be running inside a touch or key delivery
    // of the panel's own window, which must not be closed under it.
    bool reportingClick_ = false;
    PanelBackdrop* backdrop_ = nullptr;
    std::vector<std::string> titles_;
    std::vector<Button*> buttons_;
};

} // namespace ui
