#pragma once

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace touchtest {

// A phone-sized window on a virtual clock, fed with fingers the way a host feeds it.
class TouchTestFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override
    {
        base::RunLoop::main().reset();
        ui::Application::shared().reset();
        base::Clock::setCurrent(clock_);
        window_ = std::make_shared<ui::Window>(ui::Rect{{0, 0}, {320, 480}});
        window_->makeKeyAndVisible();
    }

    void TearDown() override
    {
        window_.reset();
        base::RunLoop::main().reset();
        ui::Application::shared().reset();
        base::Clock::setCurrent(nullptr);
    }

    // Adds the view to parent (the window when null) and hands back a plain pointer to it.
    template <typename T>
    T* add(std::shared_ptr<T> view, ui::View* parent = nullptr)
    {
        T* added = view.get();
        (parent ? parent : window_.get())->addSubview(std::move(view));
        return added;
    }

    void wait(double seconds) { base::RunLoop::main().advance(*clock_, seconds); }
    void send(const std::vector<ui::TouchInput>& inputs) { window_->sendTouches(inputs, clock_->now()); }
    void down(int finger, ui::Point at) { send({{finger, ui::TouchPhase::Began, at}}); }
    void move(int finger, ui::Point to) { send({{finger, ui::TouchPhase::Moved, to}}); }
    void up(int finger, ui::Point at) { send({{finger, ui::TouchPhase::Ended, at}}); }

    void tap(ui::Point at)
    {
        down(1, at);
        wait(0.05);
        up(1, at);
    }

    // One finger moved in equal steps, a frame apart; it lifts at the end unless asked not to.
    void drag(int finger, ui::Point from, ui::Point to, int steps, bool lift = true)
    {
        down(finger, from);
        for (int i = 1; i <= steps; ++i) {
            wait(kFrame);
            float t = float(i) / float(steps);
            move(finger, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        if (lift)
            up(finger, to);
    }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(100);
    std::shared_ptr<ui::Window> window_;
};

} // namespace touchtest
