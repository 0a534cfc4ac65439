#pragma once

// Host-internal: application code never includes this.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QGuiApplication;
class QWindow;

namespace host {

class PictureDialog;

struct PictureDialogRequest {
    QString folder;
    QStringList nameFilters;
    QWindow* transientParent = nullptr;
    // Where Qt keeps what its dialogs remember (history, sidebar); empty for Qt's default.
    QString settingsFolder;
    std::function<void(const QString& path)> fileChosen;
};

// What the desktop host needs of Qt Widgets (its application object and the photo library's file
// dialog), in a module of its own that is loaded when first asked for: a process without a window
// never maps Qt Widgets, which costs a launch about as much as all its other libraries together.
class DesktopWidgets {
public:
    virtual ~DesktopWidgets() = default;

    // A QApplication; argc must outlive it.
    virtual std::unique_ptr<QGuiApplication> makeApplication(int& argc, char** argv) const = 0;
    // Needs the application object makeApplication made.
    virtual std::unique_ptr<PictureDialog> makePictureDialog(const PictureDialogRequest& request) const = 0;

    // The module beside the executable (or where the build left it), loaded once; null, with a
    // log line, when it cannot be loaded.
    static const DesktopWidgets* module();
};

} // namespace host

// The module's one entry point.
extern "C" const host::DesktopWidgets* pindrelDesktopWidgets();
