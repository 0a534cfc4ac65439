/*
 * Builds the content server's addresses from the base URL in AppSettings and fixed paths. The base
 * URL has no trailing slash, so each part added to it brings its own leading one. The settings are
 * asked for on every call, so a reload shows in the next address built.
 */
#include "core/ContentServerURLs.h"

#include "core/AppSettings.h"
#include "platform/base/UrlEncoding.h"

namespace {

constexpr const char* kPackageListName = "get_res_lists.php";
constexpr const char* kAdsArchivePath = "/ads/Pindrel.zip";
constexpr const char* kHelpPagePath = "/pindrel/help/iphone/help_main.php";
constexpr const char* kPushRegistrationPath = "/apns/register_push_device.php";

const std::string& baseURL()
{
    // The reference survives a reload, because AppSettings keeps its earlier instances.
    return AppSettings::shared().contentServerBaseURL();
}

} // namespace

std::string ContentServerURLs::packageListURL()
{
    return baseURL() + "/" + kResourcePath + "/" + kPackageListName;
}

// Spaces, "#", "?", "/" and non-ASCII letters in a package's name reach the server as part of the
// one path segment.
std::string ContentServerURLs::packageFileURL(const std::string& screenClassFolder, const std::string& filename)
{
    // Only the file name is encoded; the folder goes in as it stands and must need no escaping.
    return baseURL() + "/" + kResourcePath + "/" + screenClassFolder + "/" + base::UrlEncoding::percentEncoded(filename);
}

std::string ContentServerURLs::adsArchiveURL()
{
    return baseURL() + kAdsArchivePath;
}

std::string ContentServerURLs::helpPageURL()
{
    return baseURL() + kHelpPagePath;
}

std::string ContentServerURLs::pushRegistrationURL(const std::string& token)
{
    // The token is added unencoded, which works because hexadecimal digits need no escaping in a
    // query.
    return baseURL() + kPushRegistrationPath + "?appid=" + std::to_string(AppSettings::shared().storeIdentifier())
        + "&token=" + token;
}
