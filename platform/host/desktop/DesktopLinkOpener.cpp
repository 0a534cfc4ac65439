/*
 * Turns a store link into its web form, then passes it to the opening function chosen at
 * construction.
 */
#include "platform/host/desktop/DesktopLinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace host {

namespace {

bool openThroughDesktop(const std::string& url)
{
    QUrl link(QString::fromStdString(url));
    // Text without a scheme, such as "example/page", is refused before the desktop sees it.
    return link.isValid() && !link.scheme().isEmpty() && QDesktopServices::openUrl(link);
}

} // namespace

DesktopLinkOpener::DesktopLinkOpener(LinkOpening openLink)
    : openLink_(openLink ? std::move(openLink) : LinkOpening(openThroughDesktop))
{
}

bool DesktopLinkOpener::open(const std::string& url)
{
    return openLink_(webFormOfStoreLink(url));
}

} // namespace host
