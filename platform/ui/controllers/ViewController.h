#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/controllers/InterfaceOrientation.h"
#include "platform/ui/controllers/ModalTransitionStyle.h"
#include "platform/ui/controllers/NavigationItem.h"

#include <memory>
#include <string>

namespace ui {

class ModalTransition;
class NavigationController;
class View;

// One screen: it makes its root view when the view is first asked for (loadView), hears when the
// view comes and goes from the screen, presents other screens modally over itself and may give up a
// root view that nobody sees when memory runs low, to make it again when it is needed.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The root view, made by loadView on first need.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    // Makes the root view: a plain view over the screen unless overridden (an override calls setView).
    virtual void loadView();
    virtual void viewDidLoad() {}
    // After the root view was given up (memory warning); it is made again when asked for.
    virtual void viewDidUnload() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Gives up the root view when it is loaded and on no screen; overrides call this first.
    virtual void didReceiveMemoryWarning();
    // Portrait only unless overridden.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const;

    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    // The navigation controller this screen is part of (null for none).
    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return parent_; }

    // Laid out under the status bar and the bars rather than below them.
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool wants) { wantsFullScreenLayout_ = wants; }

    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
    // The screen presented over this one (or over the navigation controller holding it).
    std::shared_ptr<ViewController> modalViewController() const;
    // The screen this one (or the navigation controller holding it) was presented by.
    ViewController* presentingViewController() const;
    // The screen comes over the one showing this controller, which leaves the screen; when a screen
    // is already presented there, over that one.
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Takes away the screen presented over this one; when there is none, this screen itself (the
    // one holding it) goes back. Screens presented over the one taken away go with it.
    void dismissModalViewControllerAnimated(bool animated);

    // The root view's parent: what the view does not handle goes on there.
    Responder* nextResponder() const override;

private:
    friend class ModalTransition;
    friend class NavigationController;
    // The controller whose view this controller's view is inside (a navigation controller).
    void setParentViewController(ViewController* parent) { parent_ = parent; }
    // Where the presenting screen's view stood, to put it back there.
    struct ModalSlot {
        std::weak_ptr<View> parent;
        std::size_t index = 0;
        bool presenterShown = false;
    };
    ViewController& presentationRoot();
    void unloadView();

    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItem navigationItem_;
    ViewController* parent_ = nullptr;
    bool wantsFullScreenLayout_ = false;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
    std::shared_ptr<ViewController> modal_;
    ViewController* presenting_ = nullptr;
    ModalSlot modalSlot_;
    int memoryObserver_ = 0;
};

} // namespace ui
