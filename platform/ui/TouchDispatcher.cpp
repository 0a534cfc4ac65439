#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/Window.h"

#include <map>

namespace ui {

// A first cut without gesture recognizers: hit testing and delivery to the hit view.
struct TouchDispatcher::State {
    std::map<int, std::shared_ptr<Touch>> touches;
};

TouchDispatcher::TouchDispatcher(Window& window) : window_(window), state_(std::make_unique<State>()) {}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::handle(const std::vector<TouchInput>& inputs, double timestamp)
{
    std::vector<std::shared_ptr<Touch>> changed;
    for (const auto& input : inputs) {
        auto& touch = state_->touches[input.identifier];
        if (input.phase == TouchPhase::Began || !touch) {
            touch = std::make_shared<Touch>();
            touch->begin(input.identifier, input.location, timestamp, &window_, 1);
            if (auto hit = window_.hitTest(input.location, nullptr))
                touch->setView(hit->shared_from_this());
        } else {
            touch->moveTo(input.location, timestamp);
            touch->setPhase(input.phase);
        }
        changed.push_back(touch);
    }
    std::vector<std::shared_ptr<Touch>> all;
    for (auto& [id, touch] : state_->touches)
        all.push_back(touch);
    Event event(all, timestamp);
    for (auto& touch : changed) {
        auto view = touch->view();
        if (!view)
            continue;
        TouchSet set{touch.get()};
        switch (touch->phase()) {
        case TouchPhase::Began: view->touchesBegan(set, event); break;
        case TouchPhase::Moved: view->touchesMoved(set, event); break;
        case TouchPhase::Ended: view->touchesEnded(set, event); break;
        case TouchPhase::Cancelled: view->touchesCancelled(set, event); break;
        case TouchPhase::Stationary: break;
        }
    }
    std::erase_if(state_->touches, [](const auto& entry) {
        return entry.second->phase() == TouchPhase::Ended || entry.second->phase() == TouchPhase::Cancelled;
    });
}

void TouchDispatcher::cancelAll(double timestamp)
{
    std::vector<TouchInput> inputs;
    for (auto& [id, touch] : state_->touches)
        inputs.push_back({id, TouchPhase::Cancelled, touch->locationInWindow()});
    if (!inputs.empty())
        handle(inputs, timestamp);
}

void TouchDispatcher::viewLeftWindow(View&) {}

bool TouchDispatcher::hasTouches() const
{
    return !state_->touches.empty();
}

} // namespace ui
