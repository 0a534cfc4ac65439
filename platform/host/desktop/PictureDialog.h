#pragma once

// Host-internal: application code never includes this.

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

namespace host {

// The photo library's file dialog as the desktop host sees it, made by the widgets module
// (DesktopWidgets). Destroying it closes and deletes the dialog at once.
class PictureDialog {
public:
    virtual ~PictureDialog() = default;

    virtual bool isShown() const = 0;
    // The folder it shows now.
    virtual QString folder() const = 0;
    // Its size as it will be shown: fitted to its contents unless the user resized it.
    virtual QSize sizeToShow() = 0;
    // The window system's frame around it; null before the window manager has mapped it.
    virtual QMargins frameMargins() const = 0;
    virtual void move(QPoint topLeft) = 0;
    // Shown, raised and active.
    virtual void present() = 0;
    virtual void hide() = 0;
    // The dialog goes at the next turn of the event loop (it may be inside one of its own
    // signals); this object then holds nothing.
    virtual void releaseLater() = 0;
};

} // namespace host
