#pragma once

#include <string>

namespace ui {

// The room a page keeps between its edges and its text: what the style sheets give the body as
// margin and padding (in px, the last rule winning, as in a browser), or a browser's 8px all round
// when they name none. Qt's text layout takes neither from a style sheet itself.
struct WebPageBodySpacing {
    static constexpr float kBrowserDefault = 8;

    float top = kBrowserDefault;
    float right = kBrowserDefault;
    float bottom = kBrowserDefault;
    float left = kBrowserDefault;

    static WebPageBodySpacing fromStyleSheets(const std::string& css);
};

} // namespace ui
