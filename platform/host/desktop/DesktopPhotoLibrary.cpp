#include "platform/host/desktop/DesktopPhotoLibrary.h"

#include "platform/base/StandardPaths.h"
#include "platform/host/desktop/DesktopWidgets.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/host/desktop/PictureDialog.h"
#include "platform/media/ImagePickerController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace host {

namespace {

const char* const kPictureExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp", "heic", "tif", "tiff"};
// Between the window's frame and the dialog's.
constexpr int kDialogGap = 16;

// Widgets need a QApplication; in-process tests run on a plain QGuiApplication and get no dialog.
bool canShowWidgets()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->inherits("QApplication");
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Nearest to wanted of the starts that keep length inside [low, high).
int keptInside(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high - length));
}

} // namespace

DesktopPhotoLibrary::DesktopPhotoLibrary(DesktopWindow& window) : window_(window)
{
    window_.setFileDropTarget(this);
}

DesktopPhotoLibrary::~DesktopPhotoLibrary()
{
    window_.setFileDropTarget(nullptr);
}

QStringList DesktopPhotoLibrary::pictureNameFilters()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const char* extension : kPictureExtensions) {
        if (!readable.contains(QByteArray(extension)))
            continue;
        const QString lower = QString::fromLatin1(extension);
        patterns << "*." + lower << "*." + lower.toUpper();
    }
    return {"Pictures (" + patterns.join(' ') + ")"};
}

QString DesktopPhotoLibrary::startingFolder()
{
    const QString pictures = QFile::decodeName(QByteArray::fromStdString(base::StandardPaths::picturesDirectory()));
    return isFolder(pictures) ? pictures : QDir::homePath();
}

QPoint DesktopPhotoLibrary::dialogPosition(const QRect& windowFrame, const QSize& dialogFrameSize, const QRect& available)
{
    const int width = dialogFrameSize.width();
    const int right = windowFrame.right() + 1 + kDialogGap;
    const int left = windowFrame.left() - kDialogGap - width;
    const bool fitsRight = right + width <= available.right() + 1;
    const bool fitsLeft = left >= available.left();
    const int x = !fitsRight && fitsLeft ? left : right;
    return {keptInside(x, width, available.left(), available.right() + 1),
            keptInside(windowFrame.top(), dialogFrameSize.height(), available.top(), available.bottom() + 1)};
}

bool DesktopPhotoLibrary::isDialogShown() const
{
    return dialog_ && dialog_->isShown();
}

void DesktopPhotoLibrary::askForAnswer()
{
    showDialog();
}

void DesktopPhotoLibrary::stopAsking()
{
    if (dialog_)
        dialog_->hide();
}

std::unique_ptr<PictureDialog> DesktopPhotoLibrary::makeDialog(const QString& folder)
{
    const DesktopWidgets* widgets = DesktopWidgets::module();
    if (!widgets)
        return nullptr;
    // The application's own configuration folder: a scripted run's with --data-dir, never the
    // user's shared Qt settings.
    const QString settings = QFile::decodeName(QByteArray::fromStdString(base::StandardPaths::configurationDirectory()));
    return widgets->makePictureDialog(
        {folder, pictureNameFilters(), &window_, settings, [this](const QString& path) { fileChosen(path); }});
}

// The window system would put it anywhere, over the device's screen too.
void DesktopPhotoLibrary::placeBesideWindow(PictureDialog& dialog) const
{
    const QScreen* screen = window_.screen();
    if (!screen)
        return;
    const QSize size = dialog.sizeToShow();
    // Before it is shown the dialog may not know its frame yet (a window manager adds it when it
    // maps the window): it gets one like the window's.
    QMargins frame = dialog.frameMargins();
    if (frame.isNull())
        frame = window_.frameMargins();
    dialog.move(dialogPosition(window_.frameGeometry(), size.grownBy(frame), screen->availableGeometry()));
}

void DesktopPhotoLibrary::showDialog()
{
    if (!canShowWidgets())
        return;
    if (!isDialogShown()) {
        // A fresh dialog each time, in the folder the last one was left in (while it is one): no
        // name typed there lingers.
        QString folder = dialog_ ? dialog_->folder() : QString();
        if (!isFolder(folder))
            folder = startingFolder();
        if (dialog_)
            dialog_->releaseLater();
        dialog_ = makeDialog(folder);
        if (!dialog_)
            return;
        placeBesideWindow(*dialog_);
    }
    dialog_->present();
}

void DesktopPhotoLibrary::fileChosen(const QString& path)
{
    if (auto picker = waitingPicker())
        picker->finishWithFile(QFile::encodeName(path).toStdString());
}

} // namespace host
