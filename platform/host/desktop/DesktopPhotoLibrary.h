#pragma once

// Host-internal: application code never includes this.

#include "platform/host/PickerDropTarget.h"

#include <QString>
#include <QStringList>

#include <memory>

class QPoint;
class QRect;
class QSize;

namespace host {

class DesktopWindow;
class PictureDialog;

// The desktop's photo library: while a picker waits, a file dialog on the Pictures folder (beside
// the window, not modal) and any picture file dropped on the window answer it. Closing the dialog
// leaves the picker up: its button opens the dialog again, its Cancel cancels. Once the picker is
// answered, or leaves the screen, the dialog closes.
class DesktopPhotoLibrary : public PickerDropTarget {
public:
    // Takes the window's dropped files while it lives.
    explicit DesktopPhotoLibrary(DesktopWindow& window);
    ~DesktopPhotoLibrary() override;
    DesktopPhotoLibrary(const DesktopPhotoLibrary&) = delete;
    DesktopPhotoLibrary& operator=(const DesktopPhotoLibrary&) = delete;

    bool isDialogShown() const;
    // The dialog's filter: the picture formats we list that this system's decoders read, in
    // either case.
    static QStringList pictureNameFilters();
    // The folder a first dialog opens in: the Pictures folder when it is one, else the home folder.
    static QString startingFolder();
    // Where the dialog's frame goes: right of the window's frame with a margin, or left of it when
    // the right has no room, and within the screen's available area either way.
    static QPoint dialogPosition(const QRect& windowFrame, const QSize& dialogFrameSize, const QRect& available);

protected:
    void askForAnswer() override;
    void stopAsking() override;

private:
    void showDialog();
    std::unique_ptr<PictureDialog> makeDialog(const QString& folder);
    void placeBesideWindow(PictureDialog& dialog) const;
    void fileChosen(const QString& path);

    DesktopWindow& window_;
    std::unique_ptr<PictureDialog> dialog_;
};

} // namespace host
