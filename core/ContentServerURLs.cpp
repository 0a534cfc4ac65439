#include "core/ContentServerURLs.h"

#include "core/AppSettings.h"

namespace {

constexpr const char* kPackageListName = "get_res_lists.php";
constexpr const char* kAdsArchivePath = "/ads/Pindrel.zip";
constexpr const char* kHelpPagePath = "/pindrel/help/iphone/help_main.php";
constexpr const char* kPushRegistrationPath = "/apns/register_push_device.php";

const std::string& baseURL()
{
    return AppSettings::shared().contentServerBaseURL();
}

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// Every byte but the unreserved characters of a URL, so that spaces, "#", "?", "/" and non-ASCII
// letters in a package's name reach the server as part of the one path segment.
std::string percentEncoded(const std::string& text)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHexDigits[c >> 4];
            encoded += kHexDigits[c & 0x0f];
        }
    }
    return encoded;
}

} // namespace

std::string ContentServerURLs::packageListURL()
{
    return baseURL() + "/" + kResourcePath + "/" + kPackageListName;
}

std::string ContentServerURLs::packageFileURL(const std::string& screenClassFolder, const std::string& filename)
{
    return baseURL() + "/" + kResourcePath + "/" + screenClassFolder + "/" + percentEncoded(filename);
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
    return baseURL() + kPushRegistrationPath + "?appid=" + std::to_string(AppSettings::shared().storeIdentifier())
        + "&token=" + token;
}
