#pragma once

// Host-internal: application code never includes this.

#include "platform/host/FileDropRouting.h"
#include "platform/host/desktop/InputTranslator.h"
#include "platform/ui/Screen.h"

#include <QWindow>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QBackingStore;
class QDropEvent;
class QMimeData;
class QNativeGestureEvent;
class QPainter;

namespace ui {
class DirtyRegion;
class ScreenRenderer;
} // namespace ui

namespace host {

class FileDropTarget;

// The desktop window that shows the device's screen, each of the device's pixels as a square of
// whole display pixels. It draws only when the application's windows changed, and frame after
// frame only while something animates; it turns mouse, wheel, touchpad, touch screen and keys
// (Ctrl+letter as a shortcut) into the device's input, and tells the application when it gains or
// loses the focus, is minimised, restored or closed. Local files dropped on it go to a waiting
// picker (the drop target) when it takes them, else to the application (FileDropRouting).
class DesktopWindow : public QWindow {
public:
    explicit DesktopWindow(const ui::Screen& screen);
    ~DesktopWindow() override;

    // How many display pixels wide each device pixel is drawn: a whole number, so that nothing is
    // smoothed. A display of a whole pixel ratio gets the device's points at about their size (a
    // scale-1 device at ratio 2 is drawn twice as large); a fractional ratio shows device pixels 1:1.
    static int magnification(const ui::Screen& screen, qreal devicePixelRatio);
    // The window's size in the display's logical pixels.
    static QSize logicalSize(const ui::Screen& screen, qreal devicePixelRatio);
    // A position in the window (logical pixels) in the screen's points.
    static ui::Point screenPointAt(const ui::Screen& screen, qreal devicePixelRatio, QPointF position);
    // Draws rect of the window (logical pixels) from the device's pixels, magnified without smoothing.
    static void paintPixels(QPainter& painter, const QImage& pixels, const QRect& rect, qreal devicePixelRatio,
                            int magnification);

    // The device's status bar over the application's windows (the host shows it; tests of the
    // window's pixels leave it out).
    void showStatusBar();

    // The waiting picker's drop target; not owned, null for none (drops go to the application).
    void setFileDropTarget(FileDropTarget* target) { drops_.setPickerTarget(target); }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void fitToScreenMode();
    void drawChangedFrame();
    void drawWholeWindow();
    void continueWhileAnimating();
    void showPixels(const QRegion& region);
    QRegion windowRegion(const ui::DirtyRegion& region) const;
    ui::Point screenPoint(QPointF position) const;
    void nativeGesture(const QNativeGestureEvent& event);
    void windowStateDidChange(Qt::WindowStates states);
    void closing();
    struct DroppableFile {
        std::string path;
        FileDropRouting::Taker taker;
    };
    std::optional<DroppableFile> droppableFile(const QMimeData* data);
    FileDropRouting::Taker takerFor(const std::string& path);
    void dragOver(QDropEvent& event, bool entering);
    void drop(QDropEvent& event);

    ui::Screen screen_;
    std::unique_ptr<ui::ScreenRenderer> renderer_;
    std::unique_ptr<QBackingStore> backingStore_;
    InputTranslator input_;
    bool minimized_ = false;
    FileDropRouting drops_;
    // Who would take each file of the drag in progress: a file is looked at once between the
    // drag's entering and its drop, not on every move.
    std::map<std::string, FileDropRouting::Taker> checkedFiles_;
};

} // namespace host
