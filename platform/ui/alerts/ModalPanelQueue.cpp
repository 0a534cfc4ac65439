/*
 * Moves panels from a waiting deque into a single visible slot, building a new window at alert
 * level for each as it leaves the deque. Enqueuing tries to show at once, but closing only empties
 * the slot, so the next panel appears when showNextIfIdle() is called afterwards. Slot and deque
 * are each emptied before their panels are told anything.
 */
#include "platform/ui/alerts/ModalPanelQueue.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/alerts/ModalPanel.h"
#include "platform/ui/alerts/PanelBackdrop.h"

#include <algorithm>

namespace ui {

ModalPanelQueue& ModalPanelQueue::shared()
{
    static ModalPanelQueue queue;
    // A static initialiser runs once, so repeated calls to shared() add a single reset handler.
    static const bool resetWithTheApplication = [] {
        Application::shared().addResetHandler([] { queue.reset(); });
        return true;
    }();
    (void)resetWithTheApplication;
    return queue;
}

void ModalPanelQueue::enqueue(std::shared_ptr<ModalPanel> panel, Rect screenBounds)
{
    if (!panel)
        return;
    waiting_.push_back({std::move(panel), screenBounds});
    showNextIfIdle();
}

bool ModalPanelQueue::withdraw(const ModalPanel& panel)
{
    auto found = std::find_if(waiting_.begin(), waiting_.end(),
                              [&](const Waiting& entry) { return entry.panel.get() == &panel; });
    if (found == waiting_.end())
        return false;
    waiting_.erase(found);
    return true;
}

void ModalPanelQueue::closeVisiblePanel(const ModalPanel& panel)
{
    if (visible_.panel.get() != &panel)
        return;
    // The local copy keeps panel and window alive through the calls below, while the queue already
    // counts as having none up.
    Visible closing = std::move(visible_);
    visible_ = {};
    closing.window->close();
    closing.panel->removeFromSuperview();
}

void ModalPanelQueue::showNextIfIdle()
{
    if (visible_.panel || waiting_.empty())
        return;
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    present(std::move(next));
}

void ModalPanelQueue::present(Waiting next)
{
    auto window = std::make_shared<Window>(next.screenBounds);
    // In front of the application's windows even when one of them is made key after it.
    window->setWindowLevel(WindowLevel::Alert);
    auto backdrop = std::make_shared<PanelBackdrop>(window->bounds());
    PanelBackdrop& dimming = *backdrop;
    dimming.setKeyTarget(next.panel.get());
    window->setRootView(std::move(backdrop));
    window->addSubview(next.panel);
    // Filled before the window becomes key and the panel appears, so a panel enqueued from those
    // calls waits instead of opening a second window.
    visible_ = {next.panel, window};
    window->makeKeyAndVisible();
    next.panel->appearOver(dimming);
}

void ModalPanelQueue::reset()
{
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& entry : waiting)
        entry.panel->forgetPresentation();
    Visible visible = std::move(visible_);
    visible_ = {};
    if (!visible.panel)
        return;
    visible.window->close();
    visible.panel->removeFromSuperview();
    visible.panel->forgetPresentation();
}

} // namespace ui
