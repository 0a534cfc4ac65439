/*
 * Hands a notification to a helper program found on PATH: notify-send first, otherwise gdbus
 * calling the Notify method on the session bus. Either one is started detached, so the result says
 * only that the program started, not that a server showed anything.
 */
#include "platform/host/desktop/DesktopNotificationPopup.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace host {

namespace {
// Minus one leaves the display time to the notification server.
constexpr int kExpireDefault = -1;
} // namespace

bool DesktopNotificationPopup::show(const std::string& title, const std::string& text) const
{
    // The body is read as markup by notification servers that take it: the text stays text.
    QString body = QString::fromStdString(text).toHtmlEscaped();
    QString notifySend = QStandardPaths::findExecutable(QString::fromStdString(notifySend_));
    // The "--" ends the options, so a title such as "-5 degrees" is not read as one.
    if (!notifySend.isEmpty())
        return QProcess::startDetached(notifySend, {"--", QString::fromStdString(title), body});
    QString gdbus = QStandardPaths::findExecutable(QString::fromStdString(gdbus_));
    if (gdbus.isEmpty())
        return false;
    // The title goes in twice, as application name and as summary; id 0 asks for a new
    // notification instead of replacing one.
    return QProcess::startDetached(
        gdbus, {"call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify",
                QString::fromStdString(variantString(title)), "0", "''", QString::fromStdString(variantString(title)),
                QString::fromStdString(variantString(body.toStdString())), "[]", "{}", QString::number(kExpireDefault)});
}

std::string DesktopNotificationPopup::variantString(const std::string& text)
{
    std::string literal = "'";
    for (unsigned char c : text) {
        if (c == '\\' || c == '\'') {
            literal += '\\';
            literal += char(c);
        } else if (c == '\n') {
            literal += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            literal += escaped;
        } else {
            literal += char(c);
        }
    }
    return literal + "'";
}

} // namespace host
