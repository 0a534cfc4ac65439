/*
 * Delivers one text to the running instance over its local socket and blocks until that instance
 * answers or a wait runs out. The message is a length followed by the bytes, as
 * DesktopNotificationServer::readFrom expects it.
 */
#include "platform/host/desktop/DesktopNotificationSender.h"

#include "platform/base/StandardPaths.h"
#include "platform/host/desktop/DesktopNotificationServer.h"

#include <QLocalSocket>
#include <QtEndian>

namespace host {

namespace {

constexpr int kConnectMilliseconds = 2000;
constexpr int kAnswerMilliseconds = 5000;

bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool DesktopNotificationSender::send(const std::string& text, std::string* error)
{
    // Checked before connecting, since the server drops a connection that announces more than
    // this.
    if (text.size() > DesktopNotificationServer::kLargestText)
        return fail(error, "the text is longer than " + std::to_string(DesktopNotificationServer::kLargestText)
                               + " bytes");
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(DesktopNotificationServer::channelName()));
    if (!socket.waitForConnected(kConnectMilliseconds))
        return fail(error, "no running instance over the data folder " + base::StandardPaths::documentsDirectory()
                               + " takes notifications");
    // Big endian on the wire: a text of 5 bytes is preceded by 0, 0, 0, 5.
    char length[4];
    qToBigEndian<quint32>(quint32(text.size()), length);
    socket.write(length, sizeof length);
    socket.write(text.data(), qint64(text.size()));
    socket.flush();
    QByteArray answer;
    // The answer may come in pieces; the time limit applies to each wait, not to the whole
    // exchange.
    while (!answer.endsWith('\n') && socket.waitForReadyRead(kAnswerMilliseconds))
        answer += socket.readAll();
    answer += socket.readAll();
    if (answer != DesktopNotificationServer::kAnswer)
        return fail(error, "the running instance did not take the notification");
    return true;
}

} // namespace host
