/*
 * Makes the Qt Widgets objects behind DesktopWidgets and hands out their maker through one
 * exported C function.
 */
#include "platform/host/desktop/widgets/WidgetsModule.h"

#include "platform/host/desktop/widgets/PictureFileDialog.h"

#include <QApplication>

namespace host {

std::unique_ptr<QGuiApplication> WidgetsModule::makeApplication(int& argc, char** argv) const
{
    // The file dialog is a widget, and widgets need a QApplication, not just a QGuiApplication.
    return std::make_unique<QApplication>(argc, argv);
}

std::unique_ptr<PictureDialog> WidgetsModule::makePictureDialog(const PictureDialogRequest& request) const
{
    return std::make_unique<PictureFileDialog>(request);
}

} // namespace host

extern "C" __attribute__((visibility("default"))) const host::DesktopWidgets* pindrelDesktopWidgets()
{
    static const host::WidgetsModule module;
    return &module;
}
