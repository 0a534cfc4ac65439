#pragma once

#include "platform/ui/alerts/ModalPanel.h"

#include <memory>

namespace ui {

// A panel that tells a delegate of its own kind (may be null, never owned) of clicks and
// dismissals. The toolkit keeps a shown panel alive until its closing animation is over, which
// can be after the one who showed it has gone; so:
// - a plain pointer is for a delegate that outlives the panel's dismissal (a controller that
//   stays on screen, a test);
// - a weak pointer is for a delegate that may be destroyed first, even inside its own
//   clickedButtonAtIndex: the panel tells it only while it lives, and keeps it alive for the
//   length of each call.
// Setting either replaces the other.
template <typename Panel, typename Delegate>
class DelegatingPanel : public ModalPanel {
public:
    // The delegate as it is now; null when none was set or a weak one has gone.
    Delegate* delegate() const { return plainDelegate_ ? plainDelegate_ : weakDelegate_.lock().get(); }
    void setDelegate(Delegate* delegate)
    {
        plainDelegate_ = delegate;
        weakDelegate_.reset();
    }
    void setDelegate(std::weak_ptr<Delegate> delegate)
    {
        plainDelegate_ = nullptr;
        weakDelegate_ = std::move(delegate);
    }

protected:
    explicit DelegatingPanel(Delegate* delegate) : plainDelegate_(delegate) {}

    void notifyClicked(int index) override
    {
        tellDelegate([&](Delegate& told) { told.clickedButtonAtIndex(self(), index); });
    }
    void notifyWillDismiss(int index) override
    {
        tellDelegate([&](Delegate& told) { told.willDismissWithButtonIndex(self(), index); });
    }
    void notifyDidDismiss(int index) override
    {
        tellDelegate([&](Delegate& told) { told.didDismissWithButtonIndex(self(), index); });
    }

private:
    template <typename Call>
    void tellDelegate(const Call& call)
    {
        if (plainDelegate_) {
            call(*plainDelegate_);
            return;
        }
        // Held for the call, so a delegate let go inside it is destroyed only once it returns.
        if (auto alive = weakDelegate_.lock())
            call(*alive);
    }
    Panel& self() { return static_cast<Panel&>(*this); }

    Delegate* plainDelegate_;
    std::weak_ptr<Delegate> weakDelegate_;
};

} // namespace ui
