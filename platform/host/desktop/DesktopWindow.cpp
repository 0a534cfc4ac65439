/*
 * Shows the device's screen in a raster window and turns Qt's events into device input. A change
 * in the application's windows requests an update; the resulting UpdateRequest renders a frame,
 * and only the region it reports, converted from points to logical pixels, is copied from the
 * renderer's image through the backing store. Pointer positions are converted with the same
 * magnification as the drawing, so a press lands on what is seen under it. Focus, minimising and
 * closing drive the application's state, and a drag's files are checked through a cache that lasts
 * for that drag.
 */
#include "platform/host/desktop/DesktopWindow.h"

#include "platform/base/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DirtyRegion.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScreenRendererPixels.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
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
    // A modifier pressed alone carries no text; the loop below would let an empty string through
    // as printable.
    if (text.isEmpty())
        return false;
    // Whole code points, because a character outside the 16-bit range is two surrogates in a
    // QString and neither is printable alone.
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
    // Updated is the state that normally ends up here.
    default: return ui::TouchPhase::Moved;
    }
}

// A letter pressed with Ctrl (Shift or not): a shortcut, never text.
std::optional<ui::KeyCommand> shortcutOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+Alt+letter falls through to typesText, so AltGr letters still type. Ctrl+Meta+letter
    // falls through too, and is refused there.
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    const int key = event.key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return std::nullopt;
    // Qt's letter keys are consecutive and the same with or without Shift: Key_C is 2 past Key_A
    // and gives 'c'.
    return ui::KeyCommand::withCommand(char32_t(U'a' + (key - Qt::Key_A)));
}

// Ctrl makes any key a command, never text (Ctrl+0 or Ctrl+= typed out of habit); Ctrl with Alt
// is AltGr on some keyboards, which does type.
bool typesText(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return false;
    return isPrintable(event.text());
}

bool isWholeNumber(qreal value)
{
    // The tolerance absorbs floating-point error: 2.0000001 counts as whole, 1.25 does not.
    return std::abs(value - std::round(value)) < 1e-6;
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
    // QBackingStore paints on raster surfaces.
    setSurfaceType(QSurface::RasterSurface);
    setTitle(QGuiApplication::applicationDisplayName());
    fitToScreenMode();
    ui::Window::setNeedsDisplayHandler([this] { requestUpdate(); });
    // The signal passes a single state; windowStates() gives the full set, in which minimised can
    // be combined with maximised.
    connect(this, &QWindow::windowStateChanged, [this](Qt::WindowState) { windowStateDidChange(windowStates()); });
    // Another display can have another pixel ratio, which changes the window's logical size and
    // its magnification.
    connect(this, &QWindow::screenChanged, [this](QScreen*) {
        fitToScreenMode();
        drawWholeWindow();
    });
}

void DesktopWindow::showStatusBar()
{
    renderer_->setStatusBar(std::make_shared<ui::StatusBar>(screen_));
}

DesktopWindow::~DesktopWindow()
{
    // The handler is shared by all ui windows and captures this; left in place, the next change
    // would call into a destroyed window.
    ui::Window::setNeedsDisplayHandler({});
}

int DesktopWindow::magnification(const ui::Screen& screen, qreal devicePixelRatio)
{
    if (!isWholeNumber(devicePixelRatio))
        return 1;
    // Ratio 2 with scale 1 gives 2, and ratio 3 with scale 2 rounds 1.5 up to 2. Ratio 1 with
    // scale 3 rounds to 0, which the lower bound turns into 1.
    return std::max(1, int(std::lround(devicePixelRatio / screen.scale())));
}

QSize DesktopWindow::logicalSize(const ui::Screen& screen, qreal devicePixelRatio)
{
    auto pixels = screen.currentModeSize();
    // At ratio 2 and scale 2 the magnification is 1, so 640 device pixels take 320 logical ones;
    // at ratio 1.5 they take 426.67, rounded to 427.
    double toLogical = magnification(screen, devicePixelRatio) / devicePixelRatio;
    return {int(std::lround(pixels.width * toLogical)), int(std::lround(pixels.height * toLogical))};
}

ui::Point DesktopWindow::screenPointAt(const ui::Screen& screen, qreal devicePixelRatio, QPointF position)
{
    // Logical to display pixels, then to device pixels, then to points. At ratio 2 and scale 1 the
    // magnification is 2, so one logical pixel is 2 / (2 * 1) = 1 point.
    double toPoints = devicePixelRatio / (magnification(screen, devicePixelRatio) * screen.scale());
    return {float(position.x() * toPoints), float(position.y() * toPoints)};
}

void DesktopWindow::paintPixels(QPainter& painter, const QImage& pixels, const QRect& rect, qreal devicePixelRatio,
                                int magnification)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    double toDevice = devicePixelRatio / magnification;
    // The source stays fractional: at ratio 1.5 and magnification 1, logical x 1 starts at device
    // pixel 1.5. Rounding it here would shift partial repaints against their surroundings.
    QRectF source(rect.x() * toDevice, rect.y() * toDevice, rect.width() * toDevice, rect.height() * toDevice);
    painter.drawImage(QRectF(rect), pixels, source);
}

void DesktopWindow::fitToScreenMode()
{
    auto size = logicalSize(screen_, devicePixelRatio());
    // A device's screen does not resize.
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

ui::Point DesktopWindow::screenPoint(QPointF position) const
{
    return screenPointAt(screen_, devicePixelRatio(), position);
}

QRegion DesktopWindow::windowRegion(const ui::DirtyRegion& region) const
{
    double ratio = devicePixelRatio();
    double toLogical = screen_.scale() * magnification(screen_, ratio) / ratio;
    QRegion window;
    for (const auto& rect : region.rects()) {
        // Rounded outwards, so that a logical pixel covered only in part is repainted too: an edge
        // span from 0.67 to 1.33 becomes 0 to 2.
        window += QRectF(rect.minX() * toLogical, rect.minY() * toLogical, rect.width() * toLogical,
                         rect.height() * toLogical)
                      .toAlignedRect();
    }
    // Rounding outwards can reach past the window's edge.
    return window & QRect(QPoint(), size());
}

void DesktopWindow::showPixels(const QRegion& region)
{
    // Nothing is lost while the window is hidden: the renderer keeps its pixels, and exposeEvent
    // draws them all.
    if (!isExposed() || region.isEmpty())
        return;
    backingStore_->beginPaint(region);
    {
        // The painter's own scope ends it before endPaint(), which must not run while a painter is
        // active on the device.
        QPainter painter(backingStore_->paintDevice());
        // Replaces what the backing store held instead of blending with it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage& pixels = renderer_->pixels().image;
        const qreal ratio = devicePixelRatio();
        const int times = magnification(screen_, ratio);
        for (const QRect& rect : region)
            paintPixels(painter, pixels, rect, ratio, times);
    }
    backingStore_->endPaint();
    backingStore_->flush(region);
}

void DesktopWindow::continueWhileAnimating()
{
    if (renderer_->wantsAnotherFrame())
        requestUpdate();
}

void DesktopWindow::drawChangedFrame()
{
    auto drawn = renderer_->renderFrame(now());
    if (!drawn.isEmpty())
        showPixels(windowRegion(drawn));
    // Asked even when nothing was drawn, so that a frame without changes does not stop a running
    // animation.
    continueWhileAnimating();
}

void DesktopWindow::drawWholeWindow()
{
    // Brings the pixels up to date; the changed region does not matter, as the whole window is
    // shown next.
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
        closing();
        // Goes on to QWindow, which still has to handle the close itself.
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
    // isRealMouse does not fit here: a move has no button() of its own, only the buttons() held
    // down.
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
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // angleDelta is in eighths of a degree: 120 / 8 / 15 is one notch, and a finer step of 30 is a
    // quarter of one.
    double notches = event->angleDelta().y() / 8.0 / kWheelNotchDegrees;
    input_.wheelPinch(screenPoint(event->position()), notches);
}

void DesktopWindow::nativeGesture(const QNativeGestureEvent& event)
{
    // Other gestures, the begin included, are dropped, so a pinch starts with its first zoom step.
    if (event.gestureType() == Qt::ZoomNativeGesture)
        input_.gesturePinchChanged(screenPoint(event.position()), event.value());
    else if (event.gestureType() == Qt::EndNativeGesture)
        input_.gesturePinchEnded();
}

void DesktopWindow::touchEvent(QTouchEvent* event)
{
    if (event->type() == QEvent::TouchCancel) {
        input_.cancelAll();
        return;
    }
    // A top-level window is its own scene: scene positions are window positions.
    std::vector<ui::TouchInput> points;
    for (const auto& point : event->points())
        points.push_back({point.id(), touchPhase(point.state()), screenPoint(point.scenePosition())});
    input_.screenTouches(points);
}

void DesktopWindow::keyPressEvent(QKeyEvent* event)
{
    if (auto shortcut = shortcutOf(*event)) {
        // One nobody takes is the desktop's (the window manager's, say); Ctrl+Q quits, as every
        // desktop program does.
        if (input_.keyCommand(*shortcut))
            return;
        if (*shortcut == ui::KeyCommand::withCommand(U'q'))
            close();
        else
            event->ignore();
        return;
    }
    // Ctrl with one of these keys still acts as the plain key, since shortcutOf takes letters
    // only.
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
    // Tab, for one, carries a control character as its text and is ignored here.
    if (typesText(*event))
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
    // The signal also comes for maximising and the like, which must not send the application to
    // the background or foreground again.
    if (minimized == minimized_)
        return;
    minimized_ = minimized;
    auto& application = ui::Application::shared();
    if (minimized) {
        // Ends held touches first: their release may never reach a minimised window.
        input_.cancelAll();
        application.enterBackground();
    } else {
        application.enterForeground();
        application.becomeActive();
    }
}

// The first local file of the drag that a waiting picker or the application would take.
std::optional<DesktopWindow::DroppableFile> DesktopWindow::droppableFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        std::string path = QFile::encodeName(url.toLocalFile()).toStdString();
        // The search stops here, so a drag of several files delivers one.
        if (auto taker = takerFor(path); taker != FileDropRouting::Taker::None)
            return DroppableFile{path, taker};
    }
    return std::nullopt;
}

FileDropRouting::Taker DesktopWindow::takerFor(const std::string& path)
{
    auto checked = checkedFiles_.find(path);
    // Refusals are remembered as well, so a file nobody takes is not looked at again on every
    // move.
    if (checked == checkedFiles_.end())
        checked = checkedFiles_.emplace(path, drops_.takerFor(path)).first;
    return checked->second;
}

// Always a copy: a file manager told "move" would delete the user's file.
void DesktopWindow::dragOver(QDropEvent& event, bool entering)
{
    // A new drag must not reuse answers from an earlier one, as the waiting picker may have
    // changed.
    if (entering)
        checkedFiles_.clear();
    if ((event.possibleActions() & Qt::CopyAction) && droppableFile(event.mimeData())) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

// The file goes to whoever takes it at the moment it is let go.
void DesktopWindow::drop(QDropEvent& event)
{
    auto file = (event.possibleActions() & Qt::CopyAction) ? droppableFile(event.mimeData()) : std::nullopt;
    checkedFiles_.clear();
    // The routing gets the taker found during the drag and can still answer None, in which case
    // the drag's source is told that nothing was taken.
    if (!file || drops_.drop(file->path, file->taker) == FileDropRouting::Taker::None) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

void DesktopWindow::closing()
{
    // Touches are cancelled while the application still runs, before it is told to terminate;
    // leaving the event loop comes last. Ctrl+Q arrives here too, through close().
    input_.cancelAll();
    ui::Application::shared().terminate();
    QCoreApplication::quit();
}

} // namespace host
