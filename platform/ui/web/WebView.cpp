/*
 * Drives a page load in rounds and shows the result. The page's HTML is fetched first and laid out
 * at once, then whatever the layout reports missing is fetched as a batch, and the page is built
 * again from the same HTML with the larger set of resources. This repeats until nothing new is
 * wanted or the round limit is reached, and then the delegate hears of the end. The HTML and
 * resources are kept afterwards, so a change of width or scaling can rebuild the page without the
 * network.
 */
#include "platform/ui/web/WebView.h"

#include "platform/net/HttpRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/web/WebLinkPolicy.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <algorithm>

namespace ui {

WebView::WebView(Rect frame) : ScrollView(frame)
{
    setBackgroundColor(Color::white());
    linkTap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { linkTapped(); });
    addGestureRecognizer(linkTap_);
}

WebView::~WebView()
{
    // The requests point back to this view as their delegate and are held by shared pointers, so
    // they are detached before the view goes.
    cancelRequests();
}

void WebView::setScalesPageToFit(bool scales)
{
    if (scales == scalesPageToFit_)
        return;
    scalesPageToFit_ = scales;
    layoutPage();
}

void WebView::loadRequest(const std::string& url)
{
    // Clears out the earlier load's requests first, so that its resources cannot be counted into
    // the new load's batches.
    stopLoading();
    requestURL_ = url;
    loading_ = true;
    pageRequest_ = net::HttpRequest::requestWithURL(url);
    pageRequest_->setDelegate(this);
    pageRequest_->startAsynchronous();
    if (delegate_)
        delegate_->webViewDidStartLoad(*this);
}

void WebView::stopLoading()
{
    cancelRequests();
    loading_ = false;
}

void WebView::cancelRequests()
{
    if (pageRequest_)
        pageRequest_->clearDelegatesAndCancel();
    pageRequest_.reset();
    for (const auto& request : resourceRequests_)
        request->clearDelegatesAndCancel();
    resourceRequests_.clear();
}

void WebView::requestFinished(net::HttpRequest& request)
{
    // Both kinds of request report here; the page's own is told apart by its address, and any
    // other is looked up among the resources.
    if (&request == pageRequest_.get())
        pageArrived(request);
    else
        resourceEnded(request, true);
}

void WebView::requestFailed(net::HttpRequest& request)
{
    if (&request != pageRequest_.get()) {
        resourceEnded(request, false);
        return;
    }
    pageRequest_.reset();
    loading_ = false;
    std::string reason = request.error() ? request.error()->description() : std::string("failed");
    if (delegate_)
        delegate_->webViewDidFailLoadWithError(*this, reason);
}

void WebView::pageArrived(net::HttpRequest& request)
{
    // Whatever status it came with, the answer is what the server shows for the page.
    html_ = WebPage::decodedHTML(request.responseData(), request.responseHeader("Content-Type"));
    pageURL_ = request.url();
    pageRequest_.reset();
    resources_.clear();
    // What was asked for belongs to one page; kept over, it would stop the new page from fetching
    // a URL the old one had used.
    asked_.clear();
    resourceRounds_ = 0;
    layoutPage();
    fetchMissingOrFinish();
}

void WebView::resourceEnded(net::HttpRequest& request, bool arrived)
{
    auto held = std::find_if(resourceRequests_.begin(), resourceRequests_.end(),
                             [&request](const auto& running) { return running.get() == &request; });
    if (held == resourceRequests_.end())
        return;
    // An error page is no picture or style sheet.
    if (arrived && request.responseStatusCode() < 400)
        resources_[request.url()] = request.responseData();
    resourceRequests_.erase(held);
    // The layout waits for the last request of the batch, whether it arrived or failed, so a batch
    // of ten pictures costs one rebuild and not ten.
    if (!resourceRequests_.empty())
        return;
    layoutPage();
    fetchMissingOrFinish();
}

void WebView::fetchMissingOrFinish()
{
    std::vector<std::string> wanted;
    // The count starts at 0 and rises with each batch, so at most three batches go out; after that
    // the load finishes even if something is still missing.
    if (page_ && resourceRounds_ < kMaxResourceRounds) {
        for (const auto& url : page_->missingResources()) {
            // A URL that failed stays in the page's missing list, and this set keeps it from being
            // requested again in the next round.
            if (asked_.insert(url).second)
                wanted.push_back(url);
        }
    }
    if (wanted.empty()) {
        finishLoad();
        return;
    }
    ++resourceRounds_;
    for (const auto& url : wanted)
        fetch(url);
}

void WebView::fetch(const std::string& url)
{
    auto request = net::HttpRequest::requestWithURL(url);
    request->setDelegate(this);
    // Listed before it starts, because resourceEnded ignores a request it cannot find in the list.
    resourceRequests_.push_back(request);
    request->startAsynchronous();
}

void WebView::finishLoad()
{
    // Cleared before the delegate is called, so a new load started from the callback keeps its own
    // loading state.
    loading_ = false;
    if (delegate_)
        delegate_->webViewDidFinishLoad(*this);
}

void WebView::layoutPage()
{
    // With no HTML and no page there is nothing to build; an empty answer still replaces a page
    // already shown.
    if (html_.empty() && !page_)
        return;
    float width = bounds().width();
    page_ = std::make_unique<WebPage>(html_, pageURL_, resources_, width > 0 ? width : 1, Screen::mainScreen().scale());
    Size size = page_->size();
    // A 640 wide page in a 320 wide view gets 0.5, and a height of 2000 then scrolls as 1000. A
    // view without width is laid out at 1 and keeps scale 1, so the scale is never zero and can be
    // divided by.
    pageScale_ = scalesPageToFit_ && size.width > width && width > 0 ? width / size.width : 1;
    setContentSize({size.width * pageScale_, size.height * pageScale_});
    setNeedsDisplay();
}

void WebView::boundsSizeDidChange(Size oldSize)
{
    ScrollView::boundsSizeDidChange(oldSize);
    // The layout depends on the width alone, so a change of height needs no rebuild.
    if (oldSize.width != bounds().width())
        layoutPage();
}

void WebView::draw(GraphicsContext& context)
{
    if (!page_)
        return;
    Rect shown = bounds();
    context.save();
    context.scaleBy(pageScale_, pageScale_);
    // The context is scaled, so the visible part has to be given in page points: at scale 0.5,
    // view rows 100 to 300 are page rows 200 to 600.
    page_->draw(context, {{shown.minX() / pageScale_, shown.minY() / pageScale_},
                          {shown.width() / pageScale_, shown.height() / pageScale_}});
    context.restore();
}

std::optional<std::string> WebView::linkAtPoint(Point point) const
{
    if (!page_)
        return std::nullopt;
    return page_->linkAt({point.x / pageScale_, point.y / pageScale_});
}

void WebView::linkTapped()
{
    auto tapped = linkAtPoint(linkTap_->locationInView(this));
    // A link the policy turns down ends here, before either the handler or the application sees
    // it.
    auto link = tapped ? WebLinkPolicy::openableLink(*tapped) : std::nullopt;
    if (!link)
        return;
    if (linkHandler_)
        linkHandler_(*link);
    else
        Application::shared().openURL(*link);
}

std::string WebView::displayedText() const
{
    return page_ ? page_->plainText() : std::string();
}

} // namespace ui
