#pragma once

#include <optional>
#include <string>

namespace ui {

// Which links of a page from a server may be opened outside the web view: web pages and store
// pages as they are, and a mail link with only its recipients, subject and body (mail programs
// take further fields, such as an attachment naming a local file). Anything else (a local file, a
// program's own scheme) is not opened.
class WebLinkPolicy {
public:
    WebLinkPolicy() = delete;

    // The link to open in place of url; none when it must not be opened.
    static std::optional<std::string> openableLink(const std::string& url);
};

} // namespace ui
