#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/services/LinkOpener.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

// The link opener of a run without a display: it keeps every link exactly as the application gave
// it (a store link stays a store link) and answers that it opened it. The headless session
// installs a fresh one; tests reach it with installed(). Scenarios: "expect-link URL".
class HeadlessLinkOpener : public services::LinkOpener {
public:
    bool open(const std::string& url) override;

    const std::vector<std::string>& openedURLs() const { return urls_; }
    // false: links are still kept but answered as not opened.
    void setOpensLinks(bool opens) { opens_ = opens; }

    // The installed opener when it is this kind, else null.
    static std::shared_ptr<HeadlessLinkOpener> installed();

private:
    std::vector<std::string> urls_;
    bool opens_ = true;
};

} // namespace host
