#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class NavigationBar;
class ScrollView;

// A screen with a bar across its top showing another screen (the root) below it. Its own view
// covers the whole screen; the bar sits under the status bar, and the shown screen is laid out
// below the bar, or under it when the bar is translucent or hidden and the screen asks for the
// full screen.
class NavigationController : public ViewController {
public:
    static constexpr double kBarAnimationDuration = 0.3;

    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The screen presented over this one, else the top one.
    ViewController* visibleViewController() const;

    // There from the start, also before the view is made, and kept when the view is given up.
    NavigationBar& navigationBar() const { return *bar_; }
    bool isNavigationBarHidden() const { return barMotion_->hidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override;
    // The screen on top is not on the chain from this controller's view: it is asked first.
    bool handleKey(Key key) override;
    bool handleKeyCommand(const KeyCommand& command) override;

    // Where the shown screen's view goes in this controller's view, with the bar as it is.
    Rect contentFrame() const;

private:
    void layoutContent();
    void keepContentClearOfTheBar(ScrollView& scrolling, Rect frame);
    Rect barFrame() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    // Shared with the bar's slide, which may end after this controller is gone.
    struct BarMotion {
        bool hidden = false;
        unsigned long generation = 0;
    };
    std::shared_ptr<BarMotion> barMotion_ = std::make_shared<BarMotion>();
};

} // namespace ui
