#pragma once

#include "platform/ui/alerts/ModalPanel.h"

namespace ui {

// A panel that tells a delegate of its own kind (not owned, may be null) of clicks and dismissals.
template <typename Panel, typename Delegate>
class DelegatingPanel : public ModalPanel {
public:
    Delegate* delegate() const { return delegate_; }
    void setDelegate(Delegate* delegate) { delegate_ = delegate; }

protected:
    explicit DelegatingPanel(Delegate* delegate) : delegate_(delegate) {}

    void notifyClicked(int index) override
    {
        if (delegate_)
            delegate_->clickedButtonAtIndex(self(), index);
    }
    void notifyWillDismiss(int index) override
    {
        if (delegate_)
            delegate_->willDismissWithButtonIndex(self(), index);
    }
    void notifyDidDismiss(int index) override
    {
        if (delegate_)
            delegate_->didDismissWithButtonIndex(self(), index);
    }

private:
    Panel& self() { return static_cast<Panel&>(*this); }

    Delegate* delegate_;
};

} // namespace ui
