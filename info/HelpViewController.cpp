/*
 * Builds a web view with a spinner above it, and drives the spinner from the web view's load
 * callbacks. `loadView` has to run before `viewWillAppear`, which uses both views without a null
 * check.
 */
#include "info/HelpViewController.h"

#include "common/CommonUtils.h"
#include "core/ContentServerURLs.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/web/WebView.h"

namespace {

constexpr unsigned kFlexibleSize = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight;
// With all four margins flexible the spinner keeps its size and its relative place when the parent
// view is resized.
constexpr unsigned kFlexibleMargins = ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin
    | ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin;

} // namespace

HelpViewController::HelpViewController() = default;

HelpViewController::~HelpViewController()
{
    // The web view is null if `loadView` never ran. The delegate is cleared before the load is
    // stopped, so that stopping cannot call back into an object being destroyed.
    if (webView_) {
        webView_->setDelegate(nullptr);
        webView_->stopLoading();
    }
}

void HelpViewController::loadView()
{
    ui::Rect frame = CommonUtils::getScreenFrame();
    auto view = std::make_shared<ui::View>(frame);
    view->setAutoresizingMask(kFlexibleSize);
    setView(view);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        CommonUtils::localized("done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { done(); }));
    setTitle(CommonUtils::localized("help.title"));

    webView_ = std::make_shared<ui::WebView>(frame);
    webView_->setScalesPageToFit(true);
    webView_->setDelegate(this);
    webView_->setAutoresizingMask(kFlexibleSize);
    view->addSubview(webView_);

    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    spinner_->setAutoresizingMask(kFlexibleMargins);
    // Added after the web view, so it is drawn on top of it.
    view->addSubview(spinner_);
}

void HelpViewController::viewWillAppear(bool)
{
    webView_->loadRequest(ContentServerURLs::helpPageURL());
    spinner_->sizeToFit();
    // Both views have the same parent, so the web view's centre can be used as it is.
    spinner_->setCenter(webView_->center());
}

void HelpViewController::webViewDidStartLoad(ui::WebView&)
{
    // The check makes a repeated start report harmless to a spinner already turning.
    if (!spinner_->isAnimating())
        spinner_->startAnimating();
}

void HelpViewController::webViewDidFinishLoad(ui::WebView&)
{
    if (spinner_->isAnimating())
        spinner_->stopAnimating();
}

void HelpViewController::done()
{
    dismissModalViewControllerAnimated(true);
}

bool HelpViewController::handleKey(ui::Key key)
{
    // Any other key is reported as not handled.
    if (key != ui::Key::Escape)
        return false;
    done();
    return true;
}

bool HelpViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}
