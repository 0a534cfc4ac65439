/*
 * Puts a message handler in front of the current one and keeps Qt SVG's warnings in a shared list
 * until they are taken. The list belongs to the whole process, so a caller empties it before the
 * work it wants to judge and takes it straight after.
 */
#include "QtSvgWarnings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Guards the collected list, because Qt calls the handler on whichever thread logs.
QMutex collectedMutex;
QStringList collected;
QtMessageHandler previousHandler = nullptr;

bool isSvgCategory(const char* category)
{
    return category && QByteArray(category).startsWith("qt.svg");
}

void collectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && isSvgCategory(context.category)) {
        // Held just for the append; messages passed on to the previous handler do not take the
        // lock.
        QMutexLocker lock(&collectedMutex);
        collected.append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void QtSvgWarnings::install()
{
    // Once only: a second install would make the collector its own previous handler.
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(collectSvgWarnings);
        return true;
    }();
    (void)installed;
}

QStringList QtSvgWarnings::take()
{
    QMutexLocker lock(&collectedMutex);
    QStringList taken;
    taken.swap(collected);
    return taken;
}

QString QtSvgWarnings::takeJoined()
{
    return take().join(QStringLiteral("; "));
}
