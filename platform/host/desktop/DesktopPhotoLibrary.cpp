#include "platform/host/desktop/DesktopPhotoLibrary.h"

#include "platform/base/StandardPaths.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PickedPhoto.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QWindow>

namespace host {

namespace {

const char* const kPictureExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp", "heic", "tif", "tiff"};

// Widgets need a QApplication; in-process tests run on a plain QGuiApplication and get no dialog.
bool canShowWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

DesktopPhotoLibrary::DesktopPhotoLibrary(DesktopWindow& window) : window_(window)
{
    window_.setFileDropTarget(this);
}

DesktopPhotoLibrary::~DesktopPhotoLibrary()
{
    window_.setFileDropTarget(nullptr);
    delete dialog_.data();
}

QStringList DesktopPhotoLibrary::pictureNameFilters()
{
    QStringList patterns;
    for (const char* extension : kPictureExtensions) {
        const QString lower = QString::fromLatin1(extension);
        patterns << "*." + lower << "*." + lower.toUpper();
    }
    return {"Pictures (" + patterns.join(' ') + ")"};
}

std::shared_ptr<media::ImagePickerController> DesktopPhotoLibrary::waitingPicker() const
{
    auto picker = waiting_.lock();
    return picker && picker->isAwaitingAnswer() ? picker : nullptr;
}

void DesktopPhotoLibrary::pickerDidAppear(const std::shared_ptr<media::ImagePickerController>& picker)
{
    waiting_ = picker;
    showDialog();
}

void DesktopPhotoLibrary::pickerWantsChoice(const std::shared_ptr<media::ImagePickerController>& picker)
{
    waiting_ = picker;
    showDialog();
}

void DesktopPhotoLibrary::pickerWillDisappear(media::ImagePickerController& picker)
{
    if (waiting_.lock().get() != &picker)
        return;
    waiting_.reset();
    hideDialog();
}

bool DesktopPhotoLibrary::acceptsDroppedFile(const std::string& path) const
{
    return waitingPicker() && media::PickedPhoto::fromFile(path);
}

void DesktopPhotoLibrary::fileDropped(const std::string& path)
{
    if (auto picker = waitingPicker())
        picker->finishWithFile(path);
}

bool DesktopPhotoLibrary::isDialogShown() const
{
    return dialog_ && dialog_->isVisible();
}

QFileDialog* DesktopPhotoLibrary::makeDialog(const QString& folder)
{
    auto* dialog = new QFileDialog(nullptr, "Choose a Picture", folder);
    dialog->setNameFilters(pictureNameFilters());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, so that it can stand over our window (which is no widget) on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::NonModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, [this](const QString& path) { fileChosen(path); });
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle())
        handle->setTransientParent(&window_);
    return dialog;
}

void DesktopPhotoLibrary::showDialog()
{
    if (!canShowWidgets())
        return;
    if (dialog_ && !dialog_->isVisible()) {
        // A fresh dialog each time, in the folder the last one was left in: no name typed there lingers.
        const QString folder = dialog_->directory().absolutePath();
        dialog_->deleteLater();
        dialog_ = makeDialog(folder);
    }
    if (!dialog_)
        dialog_ = makeDialog(QString::fromStdString(base::StandardPaths::picturesDirectory()));
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void DesktopPhotoLibrary::hideDialog()
{
    if (dialog_)
        dialog_->hide();
}

void DesktopPhotoLibrary::fileChosen(const QString& path)
{
    if (auto picker = waitingPicker())
        picker->finishWithFile(QFile::encodeName(path).toStdString());
}

} // namespace host
