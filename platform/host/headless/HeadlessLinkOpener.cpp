/*
 * Records each link before answering with the preset result, and finds the installed opener by a
 * checked cast.
 */
#include "platform/host/headless/HeadlessLinkOpener.h"

namespace host {

bool HeadlessLinkOpener::open(const std::string& url)
{
    urls_.push_back(url);
    return opens_;
}

std::shared_ptr<HeadlessLinkOpener> HeadlessLinkOpener::installed()
{
    return std::dynamic_pointer_cast<HeadlessLinkOpener>(services::LinkOpener::current());
}

} // namespace host
