/*
 * Sends mail by handing a mailto link to the desktop, and learns whether mail can be sent by
 * asking the xdg-mime program for the mailto handler. That query blocks the caller, and a failure
 * in it gives an empty handler name, which canSend() reads as no.
 */
#include "platform/host/desktop/DesktopMailComposer.h"

#include "platform/services/MailtoLink.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace host {

namespace {

constexpr int kQueryMilliseconds = 3000;

bool openThroughDesktop(const std::string& url)
{
    // Already percent-encoded: taken as it stands, so "%2B" stays "%2B".
    return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
}

} // namespace

DesktopMailComposer::DesktopMailComposer(std::string xdgMime, LinkOpening openLink)
    : xdgMime_(std::move(xdgMime)), openLink_(openLink ? std::move(openLink) : LinkOpening(openThroughDesktop))
{
}

bool DesktopMailComposer::canSend() const
{
    return !mailtoHandler().empty();
}

std::string DesktopMailComposer::mailtoHandler() const
{
    QString program = QStandardPaths::findExecutable(QString::fromStdString(xdgMime_));
    if (program.isEmpty())
        return {};
    QProcess query;
    query.start(program, {"query", "default", "x-scheme-handler/mailto"});
    if (!query.waitForFinished(kQueryMilliseconds)) {
        // The second wait lets the killed process end before its QProcess is destroyed.
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // Trimming drops the line end, so a blank answer counts as no handler.
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed().toStdString();
}

// Calls done once, before returning; Sent means that the link was opened, not that the mail has
// left.
void DesktopMailComposer::send(const services::MailMessage& message, Completion done)
{
    if (openLink_(services::MailtoLink::build(message)))
        done(services::MailComposeResult::Sent, {});
    else
        done(services::MailComposeResult::Failed, "the mail program could not be started");
}

} // namespace host
