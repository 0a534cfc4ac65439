#pragma once

#include <string>

namespace ui {

class WebView;

// Told on the main thread how a page load goes: a start, then either the end or the failure.
// Every callback is optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const std::string& /*error*/) {}
};

} // namespace ui
