/*
 * Keeps the process-wide link opener and the store's web host, each behind its own mutex, and
 * rewrites store links as web links. openURL hands a link on as given: it does not call
 * webFormOfStoreLink, which only builds text and opens nothing.
 */
#include "platform/services/LinkOpener.h"

#include "platform/services/InstalledService.h"

#include <cctype>
#include <mutex>
#include <string_view>

namespace services {

namespace {

constexpr std::string_view kStoreScheme = "itms-apps://";
constexpr std::string_view kWebScheme = "https://";

InstalledService<LinkOpener>& installed()
{
    static InstalledService<LinkOpener> shared;
    return shared;
}

struct StoreWebHost {
    std::mutex mutex;
    std::string host;
};

StoreWebHost& storeWebHostSetting()
{
    static StoreWebHost shared;
    return shared;
}

// Only the text is lowered, so the prefix must be given in lowercase.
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
    installed().install(std::move(opener));
}

std::shared_ptr<LinkOpener> LinkOpener::current()
{
    return installed().current();
}

bool LinkOpener::openURL(const std::string& url)
{
    // The local pointer keeps the opener alive through open() even if another thread replaces it
    // meanwhile, and no lock is held during the call.
    auto opener = current();
    if (!opener || url.empty())
        return false;
    return opener->open(url);
}

void LinkOpener::setStoreWebHost(std::string host)
{
    auto& setting = storeWebHostSetting();
    std::lock_guard lock(setting.mutex);
    setting.host = std::move(host);
}

std::string LinkOpener::storeWebHost()
{
    auto& setting = storeWebHostSetting();
    std::lock_guard lock(setting.mutex);
    return setting.host;
}

std::string LinkOpener::webFormOfStoreLink(const std::string& url)
{
    if (!startsWithIgnoringCase(url, kStoreScheme))
        return url;
    std::string rest = url.substr(kStoreScheme.size());
    std::string webHost = storeWebHost();
    if (!webHost.empty()) {
        // With "web.host" set, "old.host/app?id=7" is cut at index 8 and becomes
        // "web.host/app?id=7". A link with no path, query or fragment becomes the host alone.
        auto pathStart = rest.find_first_of("/?#");
        rest = webHost + (pathStart == std::string::npos ? std::string() : rest.substr(pathStart));
    }
    return std::string(kWebScheme) + rest;
}

} // namespace services
