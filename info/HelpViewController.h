#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <memory>

namespace ui {
class ActivityIndicatorView;
class WebView;
} // namespace ui

// The Help screen: the help page of the content server in a web view, scaled to fit, with an
// indicator turning while it loads. A page that cannot be had leaves the view empty and the
// indicator turning; "done" closes the screen either way. A new one for each help command.
class HelpViewController : public ui::ViewController, public ui::WebViewDelegate {
public:
    HelpViewController();
    ~HelpViewController() override;

    void loadView() override;
    // Loads the page afresh each time the screen is about to show.
    void viewWillAppear(bool animated) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void done();
    // Escape is Done.
    bool handleKey(ui::Key key) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

    ui::WebView* webView() const { return webView_.get(); }
    ui::ActivityIndicatorView* spinner() const { return spinner_.get(); }

private:
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};
