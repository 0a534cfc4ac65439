#include "platform/services/LinkOpener.h"

#include <cctype>
#include <mutex>
#include <string_view>

namespace services {

namespace {

constexpr std::string_view kStoreScheme = "itms-apps://";
constexpr std::string_view kWebScheme = "https://";

struct Installed {
    std::mutex mutex;
    std::shared_ptr<LinkOpener> opener;
    std::string storeWebHost;
};

Installed& installed()
{
    static Installed shared;
    return shared;
}

bool startsWithIgnoringCase(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

void LinkOpener::install(std::shared_ptr<LinkOpener> opener)
{
    std::lock_guard lock(installed().mutex);
    installed().opener = std::move(opener);
}

std::shared_ptr<LinkOpener> LinkOpener::current()
{
    std::lock_guard lock(installed().mutex);
    return installed().opener;
}

bool LinkOpener::openURL(const std::string& url)
{
    auto opener = current();
    if (!opener || url.empty())
        return false;
    return opener->open(url);
}

void LinkOpener::setStoreWebHost(std::string host)
{
    std::lock_guard lock(installed().mutex);
    installed().storeWebHost = std::move(host);
}

std::string LinkOpener::storeWebHost()
{
    std::lock_guard lock(installed().mutex);
    return installed().storeWebHost;
}

std::string LinkOpener::webFormOfStoreLink(const std::string& url)
{
    if (!startsWithIgnoringCase(url, kStoreScheme))
        return url;
    std::string rest = url.substr(kStoreScheme.size());
    std::string webHost = storeWebHost();
    if (!webHost.empty()) {
        auto pathStart = rest.find_first_of("/?#");
        rest = webHost + (pathStart == std::string::npos ? std::string() : rest.substr(pathStart));
    }
    return std::string(kWebScheme) + rest;
}

} // namespace services
