/*
 * Listens on a per-user, per-folder local socket and passes each complete message to the receiver.
 * After listen(), everything runs from Qt signals: accept() wires up new connections, and
 * readFrom() is called again for a socket as bytes arrive. The partial message is kept as a
 * property of its own socket, so several connections can be in progress without mixing.
 */
#include "platform/host/desktop/DesktopNotificationServer.h"

#include "platform/base/StandardPaths.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>
#include <QtEndian>

#include <unistd.h>

namespace host {

namespace {

constexpr int kLengthBytes = 4;
constexpr int kProbeMilliseconds = 1000;
constexpr const char* kBufferProperty = "pendingNotificationBytes";

bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Whether an instance answers on the name now.
bool someoneListens(const QString& name)
{
    // Only a live listener accepts the connection; a socket file left behind does not, which is
    // how listen() tells the two apart.
    QLocalSocket probe;
    probe.connectToServer(name);
    bool answered = probe.waitForConnected(kProbeMilliseconds);
    probe.abort();
    return answered;
}

} // namespace

DesktopNotificationServer::DesktopNotificationServer(Receiver receiver) : receiver_(std::move(receiver)) {}

DesktopNotificationServer::~DesktopNotificationServer()
{
    if (server_)
        server_->close();
}

std::string DesktopNotificationServer::channelName()
{
    QByteArray folder = QByteArray::fromStdString(base::StandardPaths::documentsDirectory());
    // The hash gives a name part of 16 digits however long the folder's path is, and free of
    // characters a socket name cannot hold.
    QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    std::string application = base::StandardPaths::applicationName();
    for (char& c : application) {
        if (c == '/' || c == ' ')
            c = '-';
    }
    return application + "-notify-" + std::to_string(::getuid()) + "-" + digest.toStdString();
}

bool DesktopNotificationServer::listen(std::string* error)
{
    QString name = QString::fromStdString(channelName());
    server_ = std::make_unique<QLocalServer>();
    // Has to be set before listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        if (someoneListens(name))
            return fail(error, "another instance over the same data folder takes the notifications");
        // Reached only when nobody answered the probe: removing the name earlier would cut off an
        // instance that is still running.
        QLocalServer::removeServer(name);
        if (!server_->listen(name))
            return fail(error, "cannot take notifications at " + name.toStdString() + ": "
                                   + server_->errorString().toStdString());
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { accept(); });
    return true;
}

void DesktopNotificationServer::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The socket belongs to the server object and would otherwise stay until that goes;
        // deleteLater lets a running handler finish with it first.
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readFrom(socket); });
        // Bytes that came in before readyRead was connected raise no new signal, so they are read
        // here.
        readFrom(socket);
    }
}

// Bytes may come in pieces; they wait on the socket until the whole text is there.
void DesktopNotificationServer::readFrom(QLocalSocket* socket)
{
    QByteArray bytes = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    if (bytes.size() < kLengthBytes) {
        socket->setProperty(kBufferProperty, bytes);
        return;
    }
    quint32 length = qFromBigEndian<quint32>(bytes.constData());
    // Refused on the announced length alone, without waiting for the text.
    if (length > kLargestText) {
        socket->abort();
        return;
    }
    // A text of 5 bytes is complete at 9; with fewer, the bytes wait for the next readyRead.
    if (bytes.size() < kLengthBytes + qsizetype(length)) {
        socket->setProperty(kBufferProperty, bytes);
        return;
    }
    socket->setProperty(kBufferProperty, QByteArray());
    std::string text = bytes.mid(kLengthBytes, length).toStdString();
    // The answer goes out before the receiver runs, so the sender does not wait for the receiver's
    // work; disconnectFromServer() still lets pending bytes be written.
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    if (receiver_)
        receiver_(text);
}

} // namespace host
