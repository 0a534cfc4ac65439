#pragma once

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>

namespace ui {
class Button;
class Label;
class Window;
} // namespace ui

namespace demo {

// A small application for testing the hosts: three coloured pages to swipe through (tag 1), a
// button titled "Tap me" that changes colour when tapped (tag 2) and a label naming the page at
// rest (tag 3). It logs "launched", "tapped", "page N", "double" (a double tap on a page) and
// "notification: TEXT (active|not active)" for a notification's alert text ("-" for none).
class DemoDelegate : public ui::ApplicationDelegate, public ui::ScrollViewDelegate {
public:
    static constexpr int kPagerTag = 1;
    static constexpr int kButtonTag = 2;
    static constexpr int kLabelTag = 3;
    static constexpr int kPageCount = 3;

    bool didFinishLaunching(ui::Application& application) override;
    ui::Window* window() const { return window_.get(); }
    void didReceiveRemoteNotification(ui::Application& application, const base::PropertyValue& payload) override;

    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<ui::ScrollView> makePager(ui::Rect bounds);
    std::shared_ptr<ui::Button> makeButton(ui::Rect bounds);
    std::shared_ptr<ui::Label> makeLabel(ui::Rect bounds);
    void buttonTapped();
    void pagerCameToRest(const ui::ScrollView& scrollView);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> label_;
    bool buttonLit_ = false;
};

} // namespace demo
