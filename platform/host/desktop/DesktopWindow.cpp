/*
 * Shows the device screen's pixels in a fixed-size raster window and turns desktop input into
 * calls on input_. Drawing is driven by requests: the needs-display handler asks for an update,
 * the resulting UpdateRequest event renders a frame, and the changed region goes through the
 * backing store to the window. Exposure and a change of screen redraw everything instead.
 * Positions of pointers and touches are converted by screenPoint, the reverse of the scaling in
 * windowRegion. Focus, minimizing and closing become life cycle calls on the shared
 * ui::Application.
 */
#include "platform/host/desktop/DesktopWindow.h"

#include "platform/base/Clock.h"
#include "platform/host/desktop/FileDropTarget.h"
#include "platform/ui/Application.h"
#include "platform/ui/DirtyRegion.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScreenRendererPixels.h"
#include "platform/ui/Window.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTouchEvent>

#include <cmath>

namespace host {

namespace {

constexpr double kWheelNotchDegrees = 15; // a wheel notch is 120 eighths of a degree

double now()
{
    return base::Clock::current().now();
}

bool isPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Goes by whole code points, since a character outside the basic plane is two QChars that are
    // not printable one by one.
    for (char32_t character : text.toUcs4()) {
        if (!QChar::isPrint(character))
            return false;
    }
    return true;
}

ui::TouchPhase touchPhase(QEventPoint::State state)
{
    switch (state) {
    case QEventPoint::Pressed: return ui::TouchPhase::Began;
    case QEventPoint::Stationary: return ui::TouchPhase::Stationary;
    case QEventPoint::Released: return ui::TouchPhase::Ended;
    // Updated points land here, and so does an unknown state.
    default: return ui::TouchPhase::Moved;
    }
}

// Qt makes mouse events out of touches we did not take; the touches themselves come through.
bool isRealMouse(const QMouseEvent& event)
{
    return event.source() == Qt::MouseEventNotSynthesized && event.button() == Qt::LeftButton;
}

} // namespace

DesktopWindow::DesktopWindow(const ui::Screen& screen)
    : screen_(screen), renderer_(std::make_unique<ui::ScreenRenderer>(screen)),
      backingStore_(std::make_unique<QBackingStore>(this))
{
    // QBackingStore paints with the CPU and needs a raster surface.
    setSurfaceType(QSurface::RasterSurface);
    setTitle(QGuiApplication::applicationDisplayName());
    fitToScreenMode();
    ui::Window::setNeedsDisplayHandler([this] { requestUpdate(); });
    connect(this, &QWindow::windowStateChanged, [this](Qt::WindowState) { windowStateDidChange(windowStates()); });
    // The new screen may have another pixel ratio, which changes the logical size and every
    // conversion between points and pixels.
    connect(this, &QWindow::screenChanged, [this](QScreen*) {
        fitToScreenMode();
        drawWholeWindow();
    });
}

DesktopWindow::~DesktopWindow()
{
    // The handler is set on the class and captures this window, so it must not outlive it.
    ui::Window::setNeedsDisplayHandler({});
}

QSize DesktopWindow::logicalSize(const ui::Screen& screen, qreal devicePixelRatio)
{
    // The mode's size is in pixels: 640 by 960 at a pixel ratio of 2 gives a window of 320 by 480,
    // so one screen pixel covers one desktop pixel.
    auto pixels = screen.currentModeSize();
    return {int(std::lround(pixels.width / devicePixelRatio)), int(std::lround(pixels.height / devicePixelRatio))};
}

void DesktopWindow::fitToScreenMode()
{
    auto size = logicalSize(screen_, devicePixelRatio());
    // A device's screen does not resize.
    setMinimumSize(size);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    setMaximumSize(size);
    resize(size);
}

ui::Point DesktopWindow::screenPoint(QPointF position) const
{
    // Logical units to pixels, then pixels to points: with a pixel ratio of 1 and a screen scale
    // of 2, x = 100 becomes 50 points.
    double toPoints = devicePixelRatio() / screen_.scale();
    return {float(position.x() * toPoints), float(position.y() * toPoints)};
}

QRegion DesktopWindow::windowRegion(const ui::DirtyRegion& region) const
{
    double toLogical = screen_.scale() / devicePixelRatio();
    QRegion window;
    for (const auto& rect : region.rects()) {
        // Rounded outwards so that no changed pixel is missed: an edge at 10.5 widens the
        // rectangle to the whole unit around it.
        window += QRectF(rect.minX() * toLogical, rect.minY() * toLogical, rect.width() * toLogical,
                         rect.height() * toLogical)
                      .toAlignedRect();
    }
    // Rounding can reach past the edge of the window; the overlap is cut off.
    return window & QRect(QPoint(), size());
}

void DesktopWindow::showPixels(const QRegion& region)
{
    if (!isExposed() || region.isEmpty())
        return;
    backingStore_->beginPaint(region);
    {
        // The inner block destroys the painter before endPaint(), which must not run while one is
        // still active on the device.
        QPainter painter(backingStore_->paintDevice());
        // Copies the pixels as they are, replacing what the backing store held instead of blending
        // over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage& pixels = renderer_->pixels().image;
        double ratio = devicePixelRatio();
        for (const QRect& rect : region) {
            // The image is addressed in pixels and the region in logical units: at a ratio of 2, a
            // rectangle at x = 10 of width 5 reads from 20, width 10.
            QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
            painter.drawImage(QRectF(rect), pixels, source);
        }
    }
    backingStore_->endPaint();
    backingStore_->flush(region);
}

void DesktopWindow::continueWhileAnimating()
{
    // requestUpdate() brings another UpdateRequest event and so drawChangedFrame() again; the
    // chain ends by itself once the renderer wants no more frames.
    if (renderer_->wantsAnotherFrame())
        requestUpdate();
}

void DesktopWindow::drawChangedFrame()
{
    auto drawn = renderer_->renderFrame(now());
    if (!drawn.isEmpty())
        showPixels(windowRegion(drawn));
    continueWhileAnimating();
}

void DesktopWindow::drawWholeWindow()
{
    // The returned region is ignored: the frame is rendered to bring the pixels up to date, and
    // the whole window is shown whatever changed.
    renderer_->renderFrame(now());
    showPixels(QRect(QPoint(), size()));
    continueWhileAnimating();
}

bool DesktopWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        drawChangedFrame();
        return true;
    case QEvent::NativeGesture:
        nativeGesture(static_cast<const QNativeGestureEvent&>(*event));
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        dragOver(static_cast<QDropEvent&>(*event), event->type() == QEvent::DragEnter);
        return true;
    case QEvent::DragLeave:
        checkedFiles_.clear();
        return true;
    case QEvent::Drop:
        drop(static_cast<QDropEvent&>(*event));
        return true;
    case QEvent::Close:
        // Breaks instead of returning, so that QWindow still handles the close itself.
        closing();
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

void DesktopWindow::exposeEvent(QExposeEvent*)
{
    // What the window system dropped is drawn again from the screen's pixels.
    if (isExposed())
        drawWholeWindow();
}

void DesktopWindow::resizeEvent(QResizeEvent* event)
{
    // The backing store does not follow the window's size by itself.
    backingStore_->resize(event->size());
}

void DesktopWindow::mousePressEvent(QMouseEvent* event)
{
    if (isRealMouse(*event))
        input_.pointerPressed(screenPoint(event->position()));
}

void DesktopWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double tap; the translator drops it when the press came as well.
    mousePressEvent(event);
}

void DesktopWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so isRealMouse() would refuse it; the buttons held
    // down are tested instead.
    if (event->source() == Qt::MouseEventNotSynthesized && (event->buttons() & Qt::LeftButton))
        input_.pointerMoved(screenPoint(event->position()));
}

void DesktopWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (isRealMouse(*event))
        input_.pointerReleased(screenPoint(event->position()));
}

void DesktopWindow::wheelEvent(QWheelEvent* event)
{
    // Only a wheel turned with Control held pinches; other scrolling is left unhandled.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // An angle of 120 is 15 degrees, one notch; finer devices give fractions, such as 0.25 for 30.
    double notches = event->angleDelta().y() / 8.0 / kWheelNotchDegrees;
    input_.wheelPinch(screenPoint(event->position()), notches);
}

void DesktopWindow::nativeGesture(const QNativeGestureEvent& event)
{
    if (event.gestureType() == Qt::ZoomNativeGesture)
        input_.gesturePinchChanged(screenPoint(event.position()), event.value());
    else if (event.gestureType() == Qt::EndNativeGesture)
        input_.gesturePinchEnded();
}

void DesktopWindow::touchEvent(QTouchEvent* event)
{
    if (event->type() == QEvent::TouchCancel) {
        // The system took the touches over, so there will be no release to end them.
        input_.cancelAll();
        return;
    }
    // A top-level window is its own scene: scene positions are window positions.
    std::vector<ui::TouchInput> points;
    // Every point of the event is passed on, those that did not move as well, told apart by their
    // ids.
    for (const auto& point : event->points())
        points.push_back({point.id(), touchPhase(point.state()), screenPoint(point.scenePosition())});
    input_.screenTouches(points);
}

void DesktopWindow::keyPressEvent(QKeyEvent* event)
{
    // Handled before the text, because keys such as Return and Backspace also carry control
    // characters as text, which isPrintable() refuses.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: input_.key(ui::Key::Return); return;
    case Qt::Key_Backspace: input_.key(ui::Key::Backspace); return;
    case Qt::Key_Escape: input_.key(ui::Key::Escape); return;
    case Qt::Key_Left: input_.key(ui::Key::Left); return;
    case Qt::Key_Right: input_.key(ui::Key::Right); return;
    case Qt::Key_Up: input_.key(ui::Key::Up); return;
    case Qt::Key_Down: input_.key(ui::Key::Down); return;
    case Qt::Key_Home: input_.key(ui::Key::Home); return;
    case Qt::Key_End: input_.key(ui::Key::End); return;
    case Qt::Key_Delete: input_.key(ui::Key::Delete); return;
    default: break;
    }
    if (isPrintable(event->text()))
        input_.text(event->text().toStdString());
    else
        event->ignore();
}

void DesktopWindow::focusInEvent(QFocusEvent*)
{
    ui::Application::shared().becomeActive();
}

void DesktopWindow::focusOutEvent(QFocusEvent*)
{
    ui::Application::shared().resignActive();
}

void DesktopWindow::windowStateDidChange(Qt::WindowStates states)
{
    bool minimized = states.testFlag(Qt::WindowMinimized);
    // The signal also comes for changes such as maximizing; only going into or out of the
    // minimized state matters here.
    if (minimized == minimized_)
        return;
    minimized_ = minimized;
    auto& application = ui::Application::shared();
    if (minimized) {
        // Input in progress is cancelled first, so that no touch stays down while the application
        // is in the background.
        input_.cancelAll();
        application.enterBackground();
    } else {
        application.enterForeground();
        application.becomeActive();
    }
}

// The first local file of the drag that the target would take.
std::optional<std::string> DesktopWindow::droppableFile(const QMimeData* data)
{
    // Without a target that wants files now, the paths are not even looked at.
    if (!dropTarget_ || !dropTarget_->acceptsDrops() || !data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // Encoded as the file system's bytes, the form in which the target opens it.
        std::string path = QFile::encodeName(url.toLocalFile()).toStdString();
        if (targetTakesFile(path))
            return path;
    }
    return std::nullopt;
}

bool DesktopWindow::targetTakesFile(const std::string& path)
{
    // Drag moves come in quick succession, and the target may have to read the file to decide;
    // each path is asked about once and the answer kept until the cache is cleared.
    auto checked = checkedFiles_.find(path);
    if (checked == checkedFiles_.end())
        checked = checkedFiles_.emplace(path, dropTarget_->acceptsDroppedFile(path)).first;
    return checked->second;
}

// Always a copy: a file manager told "move" would delete the user's file.
void DesktopWindow::dragOver(QDropEvent& event, bool entering)
{
    // A new drag starts without answers from an earlier one, as the files may have changed since.
    if (entering)
        checkedFiles_.clear();
    if (droppableFile(event.mimeData()) && (event.possibleActions() & Qt::CopyAction)) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void DesktopWindow::drop(QDropEvent& event)
{
    auto path = droppableFile(event.mimeData());
    // The path found is a copy, so it outlives the cleared cache.
    checkedFiles_.clear();
    if (!path || !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // The drop is accepted before the target gets the file, so the event is settled whatever the
    // target then does.
    dropTarget_->fileDropped(*path);
}

void DesktopWindow::closing()
{
    // Touches end while the application can still react to them; then it is told to terminate, and
    // last the event loop is asked to stop.
    input_.cancelAll();
    ui::Application::shared().terminate();
    QCoreApplication::quit();
}

} // namespace host
