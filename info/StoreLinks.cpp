#include "info/StoreLinks.h"

#include "common/CommonUtils.h"
#include "core/AppSettings.h"
#include "platform/base/Path.h"

namespace {

constexpr const char* kSoftwarePagePath = "/WebObjects/MZStore.woa/wa/viewSoftware?id=";

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

std::string StoreLinks::applicationPageLink(const std::string& identifier)
{
    return "itms-apps://" + AppSettings::shared().storeHost() + kSoftwarePagePath + percentEncoded(identifier);
}

std::string StoreLinks::webPageLink()
{
    const AppSettings& settings = AppSettings::shared();
    return "http://" + settings.storeWebHost() + kSoftwarePagePath + std::to_string(settings.storeIdentifier())
        + "&mt=8";
}

std::string StoreLinks::bannerIdentifier(const std::string& path)
{
    return CommonUtils::filenameWithoutExt(path).value_or(base::Path::lastComponent(path));
}

std::string StoreLinks::percentEncoded(const std::string& text)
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
