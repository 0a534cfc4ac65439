#include "platform/host/desktop/widgets/PictureFileDialog.h"

#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QWindow>

namespace host {

namespace {

// Qt keeps a file dialog's history and sidebar in its own settings file, by default in the user's
// configuration folder; it is read as the dialog is made and written as it goes.
QFileDialog* makeFileDialog(const QString& settingsFolder)
{
    if (!settingsFolder.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
    }
    return new QFileDialog(nullptr, "Choose a Picture");
}

QLineEdit* completingField(QFileDialog& dialog)
{
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        if (field->completer())
            return field;
    }
    return nullptr;
}

} // namespace

PictureFileDialog::PictureFileDialog(const PictureDialogRequest& request)
    : dialog_(makeFileDialog(request.settingsFolder))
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
    nameField_ = completingField(*dialog_);
    completer_ = nameField_ ? nameField_->completer() : nullptr;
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
    if (nameField_ && completer_)
        nameField_->setCompleter(completer_);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void PictureFileDialog::hide()
{
    closeCompletion();
    if (dialog_)
        dialog_->hide();
}

void PictureFileDialog::releaseLater()
{
    closeCompletion();
    if (dialog_)
        dialog_->deleteLater();
    dialog_.clear();
}

// The name field's completion list is a popup window of its own: hiding the dialog (Return in the
// field answers it) leaves the list up, holding the pointer. Taken from the field, it closes and
// no late folder listing opens it again.
void PictureFileDialog::closeCompletion()
{
    if (nameField_)
        nameField_->setCompleter(nullptr);
}

} // namespace host
