/*
 * Finds the program's icon and gives it to the window, and the desktop entry's name to the
 * process; whatever the identity lacks is left unset.
 */
#include "platform/host/desktop/DesktopWindowIdentity.h"

#include "platform/base/Bundle.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QWindow>

namespace host {

namespace {

QIcon bundleIcon(const std::string& name)
{
    if (name.empty())
        return {};
    // The bundle's path is in the file system's encoding, which decodeName turns into a QString.
    const QString path = QFile::decodeName(QByteArray::fromStdString(base::Bundle::mainBundle().pathForResource(name)));
    // QIcon takes any file name and fails only when drawn: read the header to know.
    if (!QImageReader(path).canRead())
        return {};
    return QIcon(path);
}

} // namespace

QIcon DesktopWindowIdentity::icon(const DesktopIdentity& identity)
{
    QIcon icon = bundleIcon(identity.iconFile);
    // A theme without such an icon gives a null one, which apply() then does not set, leaving the
    // window's icon as it was.
    if (icon.isNull() && !identity.desktopFileName.empty())
        icon = QIcon::fromTheme(QString::fromStdString(identity.desktopFileName));
    return icon;
}

void DesktopWindowIdentity::apply(const DesktopIdentity& identity, QWindow& window)
{
    if (!identity.desktopFileName.empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(identity.desktopFileName));
    if (QIcon icon = DesktopWindowIdentity::icon(identity); !icon.isNull())
        window.setIcon(icon);
}

} // namespace host
