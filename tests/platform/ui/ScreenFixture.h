#pragma once

// The fixture of the tests that look at the screen's pixels: a white key window over a
// double-density phone's screen on a virtual clock, with a renderer of that screen.

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace probe {

// A picture stretched over the bounds, drawn through the context itself with no cached copy
// behind it.
class PictureView : public ui::View {
public:
    PictureView(ui::Rect frame, media::Image picture) : View(frame), picture_(std::move(picture)) {}
    void draw(ui::GraphicsContext& context) override { context.drawImage(picture_, bounds()); }

private:
    media::Image picture_;
};

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        base::RunLoop::main().reset();
        base::Clock::setCurrent(clock_);
        ui::Application::shared().reset();
        window_->setBackgroundColor(ui::Color::white());
        window_->makeKeyAndVisible();
    }
    void TearDown() override
    {
        ui::AnimatingViews::clear();
        ui::Application::shared().reset();
        base::RunLoop::main().reset();
        base::Clock::setCurrent(nullptr);
    }

    ui::DirtyRegion frame() { return renderer_.renderFrame(clock_->now()); }
    QImage screenPixels() const { return renderer_.snapshot().pixels().image; }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>();
    ui::Screen screen_ = ui::Screen::doubleDensityPhone();
    std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(screen_.bounds());
    ui::ScreenRenderer renderer_{screen_};
};

} // namespace probe
