#pragma once

#include "platform/net/HttpRequestDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/web/WebPage.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace net {
class HttpRequest;
}

namespace ui {

class TapGestureRecognizer;
class WebViewDelegate;

// Shows the HTML page at a URL the way a web page looks: fetched with the HTTP client together
// with the style sheets and pictures it refers to, laid out in the view's width, and scrolled
// like any scroll view. With scalesPageToFit a page wider than the view (a wide picture) is
// shrunk until it fits. A tapped link opens outside the view (web, store and mail links only, see
// WebLinkPolicy): through the link handler when one is set, else through the application's link
// opening.
//
// A load tells the delegate of its start at once and of its end when the page and what it refers
// to have arrived (a style sheet or picture that cannot be had is left out, and the page shows
// without it); a page that cannot be had at all is a failed load, and the page shown before stays.
class WebView : public ScrollView, private net::HttpRequestDelegate {
public:
    // How often what a page has brought may ask for more (a style sheet naming pictures).
    static constexpr int kMaxResourceRounds = 3;

    explicit WebView(Rect frame = {});
    ~WebView() override;

    // Not owned.
    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales);

    // Ends a load still running, without a word to the delegate about it, and starts this one.
    void loadRequest(const std::string& url);
    // Ends the running load without a word to the delegate.
    void stopLoading();
    bool isLoading() const { return loading_; }
    // The URL of the last load asked for.
    const std::string& requestURL() const { return requestURL_; }

    using LinkHandler = std::function<void(const std::string& url)>;
    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }

    // Whether a page is shown.
    bool hasPage() const { return page_ != nullptr; }
    // Page points to view points: below 1 when the page was shrunk to fit.
    float pageScale() const { return pageScale_; }
    // The link under a point of the view's content (its bounds space), when there is one.
    std::optional<std::string> linkAtPoint(Point point) const;

    void draw(GraphicsContext& context) override;
    std::string displayedText() const override;

protected:
    void boundsSizeDidChange(Size oldSize) override;

private:
    void requestFinished(net::HttpRequest& request) override;
    void requestFailed(net::HttpRequest& request) override;
    void pageArrived(net::HttpRequest& request);
    void resourceEnded(net::HttpRequest& request, bool arrived);
    void fetchMissingOrFinish();
    void fetch(const std::string& url);
    void finishLoad();
    void cancelRequests();
    void layoutPage();
    void linkTapped();

    WebViewDelegate* delegate_ = nullptr;
    bool scalesPageToFit_ = false;
    LinkHandler linkHandler_;
    std::string requestURL_;
    bool loading_ = false;
    std::shared_ptr<net::HttpRequest> pageRequest_;
    std::vector<std::shared_ptr<net::HttpRequest>> resourceRequests_;
    int resourceRounds_ = 0;

    std::string html_;
    std::string pageURL_;
    WebPage::Resources resources_;
    std::set<std::string> asked_;
    std::unique_ptr<WebPage> page_;
    float pageScale_ = 1;
    std::shared_ptr<TapGestureRecognizer> linkTap_;
};

} // namespace ui
