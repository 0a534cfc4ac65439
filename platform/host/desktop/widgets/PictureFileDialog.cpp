/*
 * Puts a parentless QFileDialog behind the PictureDialog interface. The QPointer turns null when
 * Qt deletes the dialog or releaseLater() lets it go; from then on the methods do nothing or
 * return an empty value.
 */
#include "platform/host/desktop/widgets/PictureFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QWindow>

namespace host {

PictureFileDialog::PictureFileDialog(const PictureDialogRequest& request)
    : dialog_(new QFileDialog(nullptr, "Choose a Picture"))
{
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setOption(QFileDialog::HideNameFilterDetails);
    // As the folder shown, never as a name to select: a missing path is not taken for a file name.
    dialog_->setDirectory(request.folder);
    dialog_->setNameFilters(request.nameFilters);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setWindowModality(Qt::NonModal);
    QObject::connect(dialog_.data(), &QFileDialog::fileSelected, request.fileChosen);
    // Creates the native window now; before that windowHandle() is null, and there would be
    // nothing to give the transient parent to.
    dialog_->winId();
    if (QWindow* handle = dialog_->windowHandle())
        handle->setTransientParent(request.transientParent);
}

PictureFileDialog::~PictureFileDialog()
{
    // After releaseLater() the pointer is null and this does nothing.
    delete dialog_.data();
}

bool PictureFileDialog::isShown() const
{
    return dialog_ && dialog_->isVisible();
}

QString PictureFileDialog::folder() const
{
    return dialog_ ? dialog_->directory().absolutePath() : QString();
}

QSize PictureFileDialog::sizeToShow()
{
    if (!dialog_)
        return {};
    // Qt sets this attribute once a widget has been given an explicit size, which is then kept.
    if (!dialog_->testAttribute(Qt::WA_Resized))
        dialog_->adjustSize();
    return dialog_->size();
}

QMargins PictureFileDialog::frameMargins() const
{
    return dialog_ && dialog_->windowHandle() ? dialog_->windowHandle()->frameMargins() : QMargins();
}

void PictureFileDialog::move(QPoint topLeft)
{
    if (dialog_)
        dialog_->move(topLeft);
}

void PictureFileDialog::present()
{
    if (!dialog_)
        return;
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void PictureFileDialog::hide()
{
    if (dialog_)
        dialog_->hide();
}

void PictureFileDialog::releaseLater()
{
    if (dialog_)
        dialog_->deleteLater();
    // The dialog lives on until the event loop deletes it; forgetting it here keeps the destructor
    // from deleting it first.
    dialog_.clear();
}

} // namespace host
