/*
 * Assembles store links from the hosts in the settings, a common page path and an identifier,
 * which is either read from a banner's file name or this application's own.
 */
#include "info/StoreLinks.h"

#include "common/CommonUtils.h"
#include "core/AppSettings.h"
#include "platform/base/Path.h"
#include "platform/base/UrlEncoding.h"

namespace {

constexpr const char* kSoftwarePagePath = "/WebObjects/MZStore.woa/wa/viewSoftware?id=";

} // namespace

std::string StoreLinks::applicationPageLink(const std::string& identifier)
{
    return "itms-apps://" + AppSettings::shared().storeHost() + kSoftwarePagePath
        + base::UrlEncoding::percentEncoded(identifier);
}

std::string StoreLinks::webPageLink()
{
    // The identifier is a number here, so unlike a banner's it needs no percent-encoding.
    const AppSettings& settings = AppSettings::shared();
    return "http://" + settings.storeWebHost() + kSoftwarePagePath + std::to_string(settings.storeIdentifier())
        + "&mt=8";
}

// For example "ads/123.png" gives "123", and "ads/123" gives "123" through the fallback.
std::string StoreLinks::bannerIdentifier(const std::string& path)
{
    return CommonUtils::filenameWithoutExt(path).value_or(base::Path::lastComponent(path));
}
