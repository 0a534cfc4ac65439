/*
 * Keeps a screen's root view, its place among parents and the chain of screens presented over it.
 * The view is made on the first call of view() and given up on a memory warning when it is in no
 * window. Presentation links are kept on the outermost parent, so a screen inside a navigation
 * controller and the controller itself give the same answers. Presenting and dismissing pick the
 * right screen here and leave the movement to ModalTransition.
 */
#include "platform/ui/controllers/ViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/controllers/ModalTransition.h"
#include "platform/ui/controllers/NavigationController.h"

namespace ui {

ViewController::ViewController()
{
    memoryObserver_ = Application::shared().addMemoryWarningObserver([this] { didReceiveMemoryWarning(); });
}

ViewController::~ViewController()
{
    // The observer captures this controller, so it must not outlive it.
    Application::shared().removeMemoryWarningObserver(memoryObserver_);
    ModalTransition::controllerWillBeDestroyed(*this);
    // A screen it presented may be held elsewhere; it no longer has a presenter.
    if (modal_)
        modal_->presenting_ = nullptr;
    if (view_)
        view_->setController(nullptr);
}

std::shared_ptr<View> ViewController::view()
{
    if (!view_) {
        loadView();
        // An override that set no view gets the plain one. An override must not call view() before
        // setView, as that would enter loadView again.
        if (!view_)
            ViewController::loadView();
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (view == view_)
        return;
    // The old view may be held elsewhere and must not point back here.
    if (view_)
        view_->setController(nullptr);
    view_ = std::move(view);
    if (view_)
        view_->setController(this);
}

void ViewController::loadView()
{
    setView(std::make_shared<View>(Screen::mainScreen().bounds()));
}

void ViewController::didReceiveMemoryWarning()
{
    if (view_ && !view_->window())
        unloadView();
}

void ViewController::unloadView()
{
    // Keeps the view alive until viewDidUnload has returned, even if this was the last owner.
    auto old = view_;
    old->removeFromSuperview();
    setView(nullptr);
    viewDidUnload();
}

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const
{
    return orientation == InterfaceOrientation::Portrait;
}

void ViewController::setTitle(std::string title)
{
    if (title == title_)
        return;
    // Copied to the item before the move below empties it.
    navigationItem_.setTitle(title);
    title_ = std::move(title);
}

NavigationController* ViewController::navigationController() const
{
    // Starts at the parent, so a navigation controller does not find itself.
    for (auto* p = parent_; p; p = p->parent_) {
        if (auto* navigation = dynamic_cast<NavigationController*>(p))
            return navigation;
    }
    return nullptr;
}

ViewController& ViewController::presentationRoot()
{
    ViewController* root = this;
    while (root->parent_)
        root = root->parent_;
    return *root;
}

std::shared_ptr<ViewController> ViewController::modalViewController() const
{
    return const_cast<ViewController*>(this)->presentationRoot().modal_;
}

ViewController* ViewController::presentingViewController() const
{
    return const_cast<ViewController*>(this)->presentationRoot().presenting_;
}

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    ViewController* host = &presentationRoot();
    // Goes to the end of the chain: if A shows B and A is asked to present C, C comes over B.
    while (host->modal_)
        host = host->modal_.get();
    // Nothing happens for null, for the host itself or for a screen that is already presented.
    if (!controller || controller.get() == host || controller->presenting_)
        return;
    ModalTransition::present(*host, std::move(controller), animated);
}

void ViewController::dismissModalViewControllerAnimated(bool animated)
{
    ViewController& root = presentationRoot();
    // With C over B over A, a call on A takes away B, and a call on B or on C takes away C.
    if (root.modal_)
        ModalTransition::dismiss(root, animated);
    else if (root.presenting_)
        ModalTransition::dismiss(*root.presenting_, animated);
}

Responder* ViewController::nextResponder() const
{
    return view_ ? view_->superview() : nullptr;
}

} // namespace ui
