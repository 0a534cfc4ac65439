#pragma once

// Host-internal: application code never includes this.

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

namespace ui {
class DirtyRegion;
class ScreenRenderer;
} // namespace ui

namespace host {

class FileDropTarget;

// The desktop window that shows the device's screen pixel for pixel. It draws only when the
// application's windows changed, and frame after frame only while something animates; it turns
// mouse, wheel, touchpad, touch screen and keys into the device's input, and tells the
// application when it gains or loses the focus, is minimised, restored or closed. Local files
// dropped on it go to its drop target, when that takes them.
class DesktopWindow : public QWindow {
public:
    explicit DesktopWindow(const ui::Screen& screen);
    ~DesktopWindow() override;

    // The size in device pixels is the screen's pixel mode, whatever the display's pixel ratio.
    static QSize logicalSize(const ui::Screen& screen, qreal devicePixelRatio);

    // Not owned; null for none (drops are then refused).
    void setFileDropTarget(FileDropTarget* target) { dropTarget_ = target; }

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
    std::optional<std::string> droppableFile(const QMimeData* data);
    bool targetTakesFile(const std::string& path);
    void dragOver(QDropEvent& event, bool entering);
    void drop(QDropEvent& event);

    ui::Screen screen_;
    std::unique_ptr<ui::ScreenRenderer> renderer_;
    std::unique_ptr<QBackingStore> backingStore_;
    InputTranslator input_;
    bool minimized_ = false;
    FileDropTarget* dropTarget_ = nullptr;
    // Whether the target takes each file of the drag in progress: a file is read once between
    // the drag's entering and its drop, not on every move.
    std::map<std::string, bool> checkedFiles_;
};

} // namespace host
