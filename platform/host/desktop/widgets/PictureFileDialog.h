#pragma once

#include "platform/host/desktop/DesktopWidgets.h"
#include "platform/host/desktop/PictureDialog.h"

#include <QPointer>

class QCompleter;
class QFileDialog;
class QLineEdit;

namespace host {

// Qt's own file dialog (not the desktop's), so that it can stand beside the device's window, which
// is no widget, on every desktop; not modal, one existing picture file.
class PictureFileDialog final : public PictureDialog {
public:
    explicit PictureFileDialog(const PictureDialogRequest& request);
    ~PictureFileDialog() override;
    PictureFileDialog(const PictureFileDialog&) = delete;
    PictureFileDialog& operator=(const PictureFileDialog&) = delete;

    bool isShown() const override;
    QString folder() const override;
    QSize sizeToShow() override;
    QMargins frameMargins() const override;
    void move(QPoint topLeft) override;
    void present() override;
    void hide() override;
    void releaseLater() override;

private:
    void closeCompletion();

    QPointer<QFileDialog> dialog_;
    // The name field and its completer, apart while the dialog is hidden.
    QPointer<QLineEdit> nameField_;
    QPointer<QCompleter> completer_;
};

} // namespace host
