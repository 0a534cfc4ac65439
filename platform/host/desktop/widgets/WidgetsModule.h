#pragma once

#include "platform/host/desktop/DesktopWidgets.h"

namespace host {

// The widgets module's side of DesktopWidgets.
class WidgetsModule final : public DesktopWidgets {
public:
    std::unique_ptr<QGuiApplication> makeApplication(int& argc, char** argv) const override;
    std::unique_ptr<PictureDialog> makePictureDialog(const PictureDialogRequest& request) const override;
};

} // namespace host
