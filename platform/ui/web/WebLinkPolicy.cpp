/*
 * Decides by a link's scheme whether it may be opened and in what form. Web and store links come
 * back as the string passed in, mail links are taken apart and built anew, and an invalid URL or
 * another scheme gives none.
 */
#include "platform/ui/web/WebLinkPolicy.h"

#include "platform/services/MailtoLink.h"

#include <QUrl>
#include <QUrlQuery>

namespace ui {

namespace {

void addRecipients(std::vector<std::string>& recipients, const QString& list)
{
    // Blank entries are dropped: "one, ,two" adds two recipients.
    for (const QString& address : list.split(u',', Qt::SkipEmptyParts)) {
        QString trimmed = address.trimmed();
        if (!trimmed.isEmpty())
            recipients.push_back(trimmed.toStdString());
    }
}

std::string mailLinkWithItsMessageOnly(const QUrl& link)
{
    services::MailMessage message;
    addRecipients(message.toRecipients, link.path(QUrl::FullyDecoded));
    // Other fields are left behind, since the new link is built from message alone. Recipients
    // from a to field follow those of the path, while a repeated subject or body replaces the
    // earlier one.
    for (const auto& [name, value] : QUrlQuery(link).queryItems(QUrl::FullyDecoded)) {
        QString field = name.toLower();
        if (field == u"to")
            addRecipients(message.toRecipients, value);
        else if (field == u"subject")
            message.subject = value.toStdString();
        else if (field == u"body")
            message.body = value.toStdString();
    }
    return services::MailtoLink::build(message);
}

} // namespace

std::optional<std::string> WebLinkPolicy::openableLink(const std::string& url)
{
    QUrl link(QString::fromStdString(url));
    if (!link.isValid())
        return std::nullopt;
    QString scheme = link.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"itms-apps")
        return url;
    if (scheme == u"mailto")
        return mailLinkWithItsMessageOnly(link);
    return std::nullopt;
}

} // namespace ui
