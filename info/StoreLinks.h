#pragma once

#include <string>

// The links into the application store that the About screen and the rating prompt open.
class StoreLinks {
public:
    StoreLinks() = delete;

    // An application's page in the store application ("itms-apps://<store host>/..."). The
    // identifier is percent-encoded, so that whatever a banner's name holds stays the one value.
    static std::string applicationPageLink(const std::string& identifier);
    // This application's page on the store's web host, for a recommendation mail.
    static std::string webPageLink();
    // The store identifier a banner picture advertises: its file name before the first "." (the
    // whole name when it has none).
    static std::string bannerIdentifier(const std::string& path);
};
