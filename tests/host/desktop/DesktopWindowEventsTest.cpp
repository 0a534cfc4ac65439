// The desktop window in-process, on Qt's offscreen platform: what Qt's events become.

#include "platform/host/desktop/DesktopWindow.h"

#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "tests/host/desktop/RecordingWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::RecordingWindow;
using hosttest::trace;

// Lets the launch succeed and does nothing else, so what a test observes comes from the desktop
// window's events.
struct QuietDelegate : ui::ApplicationDelegate {
    bool didFinishLaunching(ui::Application&) override { return true; }
};

// The Backspace key has a name different from the "backspace" that deleteBackward() notes, so a
// test can tell which of the two ways it arrived.
const char* nameOf(ui::Key key)
{
    switch (key) {
    case ui::Key::Return: return "return";
    case ui::Key::Backspace: return "backspace key";
    case ui::Key::Escape: return "escape";
    case ui::Key::Left: return "left";
    case ui::Key::Right: return "right";
    case ui::Key::Up: return "up";
    case ui::Key::Down: return "down";
    case ui::Key::Home: return "home";
    case ui::Key::End: return "end";
    case ui::Key::Delete: return "delete";
    }
    return "unknown";
}

// Takes the keyboard and writes down what reaches it.
class KeyRecorder : public ui::View {
public:
    using View::View;
    // Without this becomeFirstResponder() would have no reason to succeed, and the tests assert
    // that it does before they send keys.
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { note("text " + text); }
    void deleteBackward() override { note("backspace"); }
    bool keyPressed(ui::Key key) override
    {
        note(nameOf(key));
        return true;
    }
    // Offers Ctrl+S only, and notes every shortcut it is asked about.
    bool handleKeyCommand(const ui::KeyCommand& command) override
    {
        // The cast is enough for the plain ASCII letters sent here. The note is made before the
        // answer, so a refused shortcut still shows up in heard.
        note("ctrl+" + std::string(1, char(command.letter)));
        return command == ui::KeyCommand::withCommand(U's');
    }
    std::string heard;

private:
    // The separator goes between entries only, so a single key leaves just its name, as the caret
    // key test compares it.
    void note(const std::string& what) { heard += (heard.empty() ? "" : "; ") + what; }
};

// Fixture that sends Qt events to a desktop window and reads what the screen's window recorded.
// The screen is 320 by 480 points and the desktop window 640 by 960 at ratio 1, so positions are
// halved on the way: 320,804 in the window is 160,402 on the screen.
class DesktopWindowEventsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the recording window is already key when the
    // application launches.
    DesktopWindowEventsTest() { session_.launch(std::make_shared<QuietDelegate>()); }

    // Delivery is synchronous, so a temporary event lives long enough.
    void send(QEvent&& event) { QCoreApplication::sendEvent(&desktop_, &event); }
    // A move is made with the button held.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        bool moving = type == QEvent::MouseMove;
        // Follows Qt's convention: a release no longer counts its own button among those held, and
        // a move names no button of its own but lists the held one.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        send(QMouseEvent(type, at, at, moving ? Qt::NoButton : button, held, Qt::NoModifier));
    }
    void wheel(QPointF at, int angle, Qt::KeyboardModifiers modifiers)
    {
        // An angle of 120 is one notch of an ordinary wheel. The pixel delta is left empty, so the
        // angle alone says how far it turned.
        send(QWheelEvent(at, at, {}, {0, angle}, Qt::NoButton, modifiers, Qt::NoScrollPhase, false));
    }
    // Whether the window kept the key (an ignored one goes on to the desktop).
    bool key(int code, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A QEvent starts out accepted, so false here means that the window ignored the key
        // explicitly.
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(&desktop_, &event);
        return event.isAccepted();
    }
    const std::vector<hosttest::TouchRecorder::Record>& records() const { return screen_.recorder->records; }
    ui::ApplicationState state() const { return ui::Application::shared().applicationState(); }

    // Declared first, so the session outlives the recording window and the desktop window.
    host::HeadlessSession session_;
    RecordingWindow screen_ = RecordingWindow::makeKey({{0, 0}, {320, 480}});
    host::DesktopWindow desktop_{ui::Screen::doubleDensityPhone()};
};

// Each device pixel is a square of whole display pixels: a plain phone on a display of ratio 2 is
// drawn at twice its pixels, a fractional ratio shows the device's pixels 1:1; positions in the
// window come back as the screen's points through the same factors.
TEST(DesktopWindowSizeTest, MagnifiesByAWholeNumberAndMapsPositionsBackExactly)
{
    struct Case {
        const char* device;
        ui::Screen screen;
        qreal ratio;
        int magnification;
        QSize logical;
        ui::Point pointAt100x50;
    };
    // The magnifications fit the ratio divided by the screen's density, rounded down but at least
    // 1. A double-density phone at ratio 4 gets 2: 640 pixels take 1280 display pixels, or 320
    // logical units. A plain phone at 1.5 gets 1, and 320 / 1.5 is cut to 213.
    const Case cases[] = {
        {"double-density phone", ui::Screen::doubleDensityPhone(), 1, 1, {640, 960}, {50, 25}},
        {"double-density phone", ui::Screen::doubleDensityPhone(), 2, 1, {320, 480}, {100, 50}},
        {"double-density phone", ui::Screen::doubleDensityPhone(), 1.25, 1, {512, 768}, {62.5f, 31.25f}},
        {"double-density phone", ui::Screen::doubleDensityPhone(), 4, 2, {320, 480}, {100, 50}},
        {"phone", ui::Screen::phone(), 1, 1, {320, 480}, {100, 50}},
        {"phone", ui::Screen::phone(), 2, 2, {320, 480}, {100, 50}},
        {"phone", ui::Screen::phone(), 3, 3, {320, 480}, {100, 50}},
        {"phone", ui::Screen::phone(), 1.5, 1, {213, 320}, {150, 75}},
        {"phone", ui::Screen::phone(), 1.25, 1, {256, 384}, {125, 62.5f}},
        {"tablet", ui::Screen::tablet(), 1, 1, {768, 1024}, {100, 50}},
        {"tablet", ui::Screen::tablet(), 2, 2, {768, 1024}, {100, 50}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.device << " at ratio " << item.ratio);
        EXPECT_EQ(host::DesktopWindow::magnification(item.screen, item.ratio), item.magnification);
        EXPECT_EQ(host::DesktopWindow::logicalSize(item.screen, item.ratio), item.logical);
        // Position times ratio, divided by magnification and density: 100 at ratio 1.25 on the
        // double-density phone is 125 display pixels, or 62.5 points. The fractions used are exact
        // in binary, so plain equality holds.
        EXPECT_EQ(host::DesktopWindow::screenPointAt(item.screen, item.ratio, {100, 50}), item.pointAt100x50);
    }
}

// Nearest neighbour whatever the painter was told: no device pixel bleeds into the next.
TEST(DesktopWindowSizeTest, PaintsEachDevicePixelAsASharpSquare)
{
    QImage device(2, 2, QImage::Format_RGB32);
    // Four different colours, so swapped rows or columns would show as well as blurring.
    const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 255)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            device.setPixel(x, y, colours[y][x]);
    }
    QImage display(4, 4, QImage::Format_RGB32);
    display.fill(Qt::black);
    // Makes the 4 by 4 image a canvas of 2 by 2 logical units, as on a display of ratio 2.
    display.setDevicePixelRatio(2);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&display);
        // Asks for smoothing on purpose: paintPixels() has to override it, or the colours would
        // blend at the edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        host::DesktopWindow::paintPixels(painter, device, QRect(0, 0, 2, 2), 2, 2);
    }
    for (int y = 0; y < 4; ++y) {
        // Halving a display position gives its device pixel: display 3,1 belongs to device 1,0,
        // which is green.
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(display.pixel(x, y), colours[y / 2][x / 2]) << x << "," << y;
    }

    // A changed part alone: the right-hand device pixels, each still a whole square.
    display.fill(Qt::black);
    {
        QPainter painter(&display);
        // The rectangle is in device pixels: column 1, both rows, which covers display columns 2
        // and 3. Columns 0 and 1 must keep the black they were just filled with.
        host::DesktopWindow::paintPixels(painter, device, QRect(1, 0, 1, 2), 2, 2);
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(display.pixel(x, y), x < 2 ? qRgb(0, 0, 0) : colours[y / 2][1]) << x << "," << y;
    }
}

TEST_F(DesktopWindowEventsTest, TakesTheScreensSizeAndKeepsIt)
{
    EXPECT_EQ(desktop_.size(), QSize(640, 960));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(desktop_.minimumSize(), desktop_.size());
    EXPECT_EQ(desktop_.maximumSize(), desktop_.size());
}

TEST_F(DesktopWindowEventsTest, TheLeftButtonTouchesInScreenPoints)
{
    // The right button leaves no record: the trace starts with the left button's press.
    mouse(QEvent::MouseButtonPress, {320, 804}, Qt::RightButton);
    mouse(QEvent::MouseButtonPress, {320, 804});
    // Arrives while the touch is already down, so it must not begin a second one.
    mouse(QEvent::MouseButtonDblClick, {320, 804});
    mouse(QEvent::MouseMove, {100, 805});
    mouse(QEvent::MouseButtonRelease, {100, 805});
    mouse(QEvent::MouseButtonDblClick, {30, 40}); // a double click's press that came alone
    mouse(QEvent::MouseButtonRelease, {30, 40});
    // The second touch shows that a double click with nothing held counts as a press.
    EXPECT_EQ(trace(records()), "1 began 160,402; 1 moved 50,402.5; 1 ended 50,402.5; 2 began 15,20; 2 ended 15,20");
}

TEST_F(DesktopWindowEventsTest, CtrlWheelAndTouchpadZoomPinchAboutThePointer)
{
    wheel({200, 400}, 120, Qt::NoModifier); // scrolls, nothing to pinch
    EXPECT_TRUE(records().empty());
    wheel({200, 400}, 120, Qt::ControlModifier);
    // The pointer is at 100,200 in points. The fingers start 50 to either side, and one notch
    // widens their distance of 100 by a tenth to 110, so they move to 45 and 155.
    EXPECT_EQ(trace(records()), "1 began 50,200; 2 began 150,200; 1 moved 45,200; 2 moved 155,200");
    // Clears the records but not the pinch, which is still held: what follows has to go on with
    // moves and no new beginning.
    screen_.recorder->records.clear();
    // The touchpad carries the pinch on, 10% wider, and lifts it.
    QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, {200, 400},
                             {200, 400}, {200, 400}, 0.1, {});
    send(std::move(zoom));
    // The end of the gesture lifts the fingers at once, without the wheel's delay, and where they
    // last were: 110 times 1.1 is 121, or 60.5 to either side of 100.
    QNativeGestureEvent end(Qt::EndNativeGesture, QPointingDevice::primaryPointingDevice(), 2, {200, 400},
                            {200, 400}, {200, 400}, 0, {});
    send(std::move(end));
    EXPECT_EQ(trace(records()), "1 moved 39.5,200; 2 moved 160.5,200; 1 ended 39.5,200; 2 ended 160.5,200");
}

// The desktop's Ctrl+wheel and a scenario's `wheel` are one translation: the same fingers at the
// same places, lifted the same delay after the last notch.
TEST_F(DesktopWindowEventsTest, CtrlWheelGivesTheFingersThatAScenariosWheelGives)
{
    host::EventSynthesizer synthesizer(session_.clock());
    wheel({200, 400}, 120, Qt::ControlModifier);
    // Shorter than the rest that ends a pinch, so the second notch carries the same two fingers on
    // from 110 to 121 points apart.
    synthesizer.wait(host::EventSynthesizer::kMoveInterval);
    wheel({200, 400}, 120, Qt::ControlModifier);
    // Stops just short of the delay, counted from the last notch. The remaining 0.01 must then
    // bring exactly two more records, one for each finger lifted.
    synthesizer.wait(host::InputTranslator::kWheelPinchEndDelay - 0.01);
    const std::size_t beforeTheLift = records().size();
    synthesizer.wait(0.01);
    ASSERT_EQ(records().size(), beforeTheLift + 2) << "the fingers lift once the wheel has rested";
    // Kept as text before the records are cleared for the scenario's turn.
    const std::string desktop = trace(records());
    screen_.recorder->records.clear();

    // The scenario gives its place in screen points, so 100,200 here is the spot that the
    // desktop's events call 200,400.
    ASSERT_TRUE(synthesizer.wheel({100, 200}, 2));
    EXPECT_EQ(trace(records()), desktop);
    // Spelled out as well, so that the two ways cannot pass by being wrong alike.
    EXPECT_EQ(desktop, "1 began 50,200; 2 began 150,200; 1 moved 45,200; 2 moved 155,200; 1 moved 39.5,200; "
                       "2 moved 160.5,200; 1 ended 39.5,200; 2 ended 160.5,200");
}

TEST_F(DesktopWindowEventsTest, TouchScreenPointsPassThroughInScreenPoints)
{
    // A made-up touch screen that reports up to two fingers and has no buttons.
    QPointingDevice screen("test touch screen", 1, QInputDevice::DeviceType::TouchScreen,
                           QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 2, 0);
    QEventPoint down(5, QEventPoint::Pressed, {100, 200}, {100, 200});
    send(QTouchEvent(QEvent::TouchBegin, &screen, Qt::NoModifier, {down}));
    // Lifted at another place with no move between: the end has to carry its own position, 120
    // halved to 60. Qt's point id 5 appears as 1 in the trace.
    QEventPoint up(5, QEventPoint::Released, {120, 200}, {120, 200});
    send(QTouchEvent(QEvent::TouchEnd, &screen, Qt::NoModifier, {up}));
    EXPECT_EQ(trace(records()), "1 began 50,100; 1 ended 60,100");
}

TEST_F(DesktopWindowEventsTest, KeysGoToTheFocusedView)
{
    auto field = std::make_shared<KeyRecorder>(ui::Rect{{0, 0}, {100, 30}});
    screen_.recorder->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    key(Qt::Key_A, "a");
    // Two bytes in UTF-8 but one character: it has to arrive in a single insertText().
    key(Qt::Key_E, QString::fromUtf8("\xC3\xA9"));
    key(Qt::Key_Return, "\r");
    // The keypad's Enter, which must reach the view as the same key as Return.
    key(Qt::Key_Enter, "\r");
    // Expected as "backspace" and not "backspace key", so it has to come through deleteBackward().
    // Return, Backspace and Escape all carry control characters that must not be inserted as text.
    key(Qt::Key_Backspace, "\b");
    key(Qt::Key_Escape, "\x1b");
    // A modifier pressed alone leaves no entry in heard.
    key(Qt::Key_Shift);
    EXPECT_EQ(field->heard, "text a; text \xC3\xA9; return; return; backspace; escape");
    field->resignFirstResponder();
}

// What the desktop sends with them (Delete types U+007F) must not arrive as text.
TEST_F(DesktopWindowEventsTest, CaretKeysAndForwardDeleteArriveAsKeys)
{
    auto field = std::make_shared<KeyRecorder>(ui::Rect{{0, 0}, {100, 30}});
    screen_.recorder->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const struct {
        int code;
        QString text;
        std::string heard;
    } keys[] = {
        {Qt::Key_Left, {}, "left"}, {Qt::Key_Right, {}, "right"}, {Qt::Key_Up, {}, "up"},
        {Qt::Key_Down, {}, "down"}, {Qt::Key_Home, {}, "home"},   {Qt::Key_End, {}, "end"},
        {Qt::Key_Delete, "\x7f", "delete"},
    };
    for (const auto& entry : keys) {
        // Emptied for each key, so that each comparison sees one key alone.
        field->heard.clear();
        key(entry.code, entry.text);
        EXPECT_EQ(field->heard, entry.heard);
    }
    field->resignFirstResponder();
}

// With Shift or not; with Alt or Meta it is no shortcut, and never typed text either way.
TEST_F(DesktopWindowEventsTest, ALetterWithCtrlIsAShortcutForTheKeyWindow)
{
    auto field = std::make_shared<KeyRecorder>(ui::Rect{{0, 0}, {100, 30}});
    screen_.recorder->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // With Ctrl the desktop sends a control character as the text, here U+0013 for S, so the
    // shortcut has to be told from the key code.
    EXPECT_TRUE(key(Qt::Key_S, "\x13", Qt::ControlModifier));
    EXPECT_TRUE(key(Qt::Key_S, "\x13", Qt::ControlModifier | Qt::ShiftModifier));
    // The view is asked, which is why "ctrl+p" is in the list below, but it declines, so the
    // window ignores the event.
    EXPECT_FALSE(key(Qt::Key_P, "\x10", Qt::ControlModifier)) << "one nobody takes is left to the desktop";
    key(Qt::Key_S, "\x13", Qt::ControlModifier | Qt::AltModifier);
    key(Qt::Key_S, "\x13", Qt::ControlModifier | Qt::MetaModifier);
    // Three entries for five presses: those with Alt or Meta reach neither handleKeyCommand() nor
    // insertText().
    EXPECT_EQ(field->heard, "ctrl+s; ctrl+s; ctrl+p");
    field->resignFirstResponder();
}

// The desktop hands Ctrl+digit and Ctrl+punctuation over with their printable characters: they
// are left to the desktop, never typed. Ctrl with Alt is AltGr on some keyboards and types.
TEST_F(DesktopWindowEventsTest, NoKeyHeldWithCtrlIsTypedAsText)
{
    auto field = std::make_shared<KeyRecorder>(ui::Rect{{0, 0}, {100, 30}});
    screen_.recorder->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    struct Case {
        int code;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {Qt::Key_1, "1", Qt::ControlModifier},
        {Qt::Key_0, "0", Qt::ControlModifier},
        {Qt::Key_Equal, "=", Qt::ControlModifier},
        {Qt::Key_Minus, "-", Qt::ControlModifier},
        {Qt::Key_Plus, "+", Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_1, "1", Qt::ControlModifier | Qt::KeypadModifier},
    };
    for (const auto& item : cases)
        EXPECT_FALSE(key(item.code, item.text, item.modifiers)) << item.text;
    // Empty also means that the view was not asked about a shortcut, since KeyRecorder would have
    // noted "ctrl+1" and the like.
    EXPECT_EQ(field->heard, "");
    key(Qt::Key_At, "@", Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(field->heard, "text @");
    field->resignFirstResponder();
}

TEST_F(DesktopWindowEventsTest, FocusMinimisingAndClosingDriveTheApplicationsLife)
{
    auto& application = ui::Application::shared();
    ASSERT_EQ(state(), ui::ApplicationState::Active);
    // Losing the focus makes the application inactive only; it takes minimising to send it to the
    // background.
    send(QFocusEvent(QEvent::FocusOut));
    EXPECT_EQ(state(), ui::ApplicationState::Inactive);
    send(QFocusEvent(QEvent::FocusIn));
    EXPECT_EQ(state(), ui::ApplicationState::Active);

    // Held down on purpose: going to the background must cancel the touch, since its release may
    // not reach the window any more.
    mouse(QEvent::MouseButtonPress, {10, 10});
    desktop_.setWindowStates(Qt::WindowMinimized);
    EXPECT_EQ(state(), ui::ApplicationState::Background);
    EXPECT_EQ(trace(records()), "1 began 5,5; 1 cancelled 5,5");
    // Restoring brings the application straight back to active, with no focus event sent by the
    // test.
    desktop_.setWindowStates(Qt::WindowNoState);
    EXPECT_EQ(state(), ui::ApplicationState::Active);

    send(QCloseEvent());
    EXPECT_TRUE(application.hasTerminated());
}

TEST_F(DesktopWindowEventsTest, CtrlQNobodyTakesClosesTheWindowAndEndsTheApplication)
{
    // The fixture does not show the window, and Qt's close() sends no close event to a window that
    // has no platform window yet, so one is created first.
    desktop_.create();
    // Unlike Ctrl+P above, a Ctrl+Q that nobody takes is kept by the window, which closes and so
    // ends the application.
    EXPECT_TRUE(key(Qt::Key_Q, "\x11", Qt::ControlModifier));
    EXPECT_TRUE(ui::Application::shared().hasTerminated());
}

} // namespace
