#pragma once

// Host-internal: application code never includes this.

#include "platform/host/desktop/FileDropTarget.h"
#include "platform/media/PhotoLibraryBackend.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QFileDialog;

namespace host {

class DesktopWindow;

// The desktop's photo library: while a picker is on screen, a file dialog on the Pictures folder
// (next to the window, not modal) and any picture file dropped on the window answer it. Closing
// the dialog leaves the picker up: its button opens the dialog again, its Cancel cancels.
class DesktopPhotoLibrary : public media::PhotoLibraryBackend, public FileDropTarget {
public:
    // Takes the window's dropped files while it lives.
    explicit DesktopPhotoLibrary(DesktopWindow& window);
    ~DesktopPhotoLibrary() override;
    DesktopPhotoLibrary(const DesktopPhotoLibrary&) = delete;
    DesktopPhotoLibrary& operator=(const DesktopPhotoLibrary&) = delete;

    void pickerDidAppear(const std::shared_ptr<media::ImagePickerController>& picker) override;
    void pickerWantsChoice(const std::shared_ptr<media::ImagePickerController>& picker) override;
    void pickerWillDisappear(media::ImagePickerController& picker) override;

    bool acceptsDroppedFile(const std::string& path) const override;
    void fileDropped(const std::string& path) override;

    bool isDialogShown() const;
    // The dialog's filter: the picture formats we read, in either case.
    static QStringList pictureNameFilters();

private:
    std::shared_ptr<media::ImagePickerController> waitingPicker() const;
    void showDialog();
    void hideDialog();
    QFileDialog* makeDialog(const QString& folder);
    void fileChosen(const QString& path);

    DesktopWindow& window_;
    std::weak_ptr<media::ImagePickerController> waiting_;
    QPointer<QFileDialog> dialog_;
};

} // namespace host
