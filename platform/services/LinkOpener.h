#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include <memory>
#include <string>

namespace services {

// Opens links outside the application (web pages, store pages, mail). The host installs one;
// with none installed nothing opens. The application opens links through
// ui::Application::openURL(url), which comes here.
//
// Store links: "itms-apps://HOST/PATH" names a page of the application store. Where there is no
// store application (the desktop) it opens as the web page "https://HOST/PATH"; an application
// whose store pages live on another web host says so once with setStoreWebHost("web.host"), and
// the link opens as "https://web.host/PATH".
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Whether the link was handed to something that opens it.
    virtual bool open(const std::string& url) = 0;

    // Null removes it.
    static void install(std::shared_ptr<LinkOpener> opener);
    static std::shared_ptr<LinkOpener> current();

    // Through the installed opener; false with none, or for an empty or unparsable link.
    static bool openURL(const std::string& url);

    // Empty: a store link keeps its own host.
    static void setStoreWebHost(std::string host);
    static std::string storeWebHost();
    // The link as a system without a store application opens it: a store link as its web page
    // (see above), anything else unchanged.
    static std::string webFormOfStoreLink(const std::string& url);
};

} // namespace services
