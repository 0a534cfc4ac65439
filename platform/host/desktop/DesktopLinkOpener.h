#pragma once

// Host-internal: application code never includes this.

#include "platform/services/LinkOpener.h"

#include <functional>
#include <string>

namespace host {

// Opens links through the desktop's URL handlers; a store link, there being no store application
// on a desktop, as its web page (services::LinkOpener::webFormOfStoreLink).
class DesktopLinkOpener : public services::LinkOpener {
public:
    using LinkOpening = std::function<bool(const std::string& url)>;

    // openLink: how a link is opened (the desktop's URL handlers when empty).
    explicit DesktopLinkOpener(LinkOpening openLink = {});

    bool open(const std::string& url) override;

private:
    LinkOpening openLink_;
};

} // namespace host
