/*
 * Gestures look up the key window, send it touches and let wait() move the virtual clock, which
 * fires timers and then brings layout and animations up to date. Direct gestures number their
 * fingers from one counter, so a later finger is not taken for an earlier one. They end with
 * wait(0), so that what the input set off has run before the caller looks at the screen. The wheel
 * goes through an InputTranslator instead, which is given time to lift its pinch.
 */
#include "platform/host/headless/EventSynthesizer.h"

#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/host/FileDropTarget.h"
#include "platform/media/PhotoLibraryBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace host {

EventSynthesizer::EventSynthesizer(base::VirtualClock& clock) : clock_(clock) {}

EventSynthesizer::~EventSynthesizer() = default;

double EventSynthesizer::now() const
{
    return clock_.now();
}

std::shared_ptr<ui::Window> EventSynthesizer::keyWindow() const
{
    // The application gives a bare pointer; the matching shared pointer is returned, so the window
    // stays alive while a gesture waits.
    auto* key = ui::Application::shared().keyWindow();
    for (auto& window : ui::Application::shared().windows()) {
        if (window.get() == key)
            return window;
    }
    return nullptr;
}

std::vector<EventSynthesizer::Finger> EventSynthesizer::newFingers(const std::vector<ui::Point>& locations)
{
    std::vector<Finger> fingers;
    for (auto location : locations)
        fingers.push_back({nextFingerIdentifier_++, location});
    return fingers;
}

void EventSynthesizer::press(ui::Window& window, ui::TouchPhase phase, const std::vector<Finger>& fingers)
{
    std::vector<ui::TouchInput> inputs;
    for (const auto& finger : fingers)
        inputs.push_back({finger.identifier, phase, finger.location});
    window.sendTouches(inputs, clock_.now());
}

void EventSynthesizer::slide(ui::Window& window, std::vector<Finger>& fingers, const std::vector<ui::Point>& ends,
                             double seconds)
{
    // Kept apart because the loop overwrites the fingers' locations. Each step is reckoned from
    // the start, so rounding does not add up. There must be an end for each finger.
    std::vector<ui::Point> starts;
    for (const auto& finger : fingers)
        starts.push_back(finger.location);
    // 0.3 seconds give 18 steps of 1/60 second; 0 seconds still give one, so the end is reached.
    int steps = std::max(1, int(std::lround(seconds / kMoveInterval)));
    for (int step = 1; step <= steps; ++step) {
        wait(seconds / steps);
        float progress = float(step) / float(steps);
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            fingers[i].location = {starts[i].x + (ends[i].x - starts[i].x) * progress,
                                   starts[i].y + (ends[i].y - starts[i].y) * progress};
        }
        press(window, ui::TouchPhase::Moved, fingers);
    }
}

void EventSynthesizer::pressAndLift(ui::Window& window, ui::Point point)
{
    auto fingers = newFingers({point});
    press(window, ui::TouchPhase::Began, fingers);
    wait(kTapHoldSeconds);
    press(window, ui::TouchPhase::Ended, fingers);
    wait(0);
}

bool EventSynthesizer::tap(ui::Point point)
{
    auto window = keyWindow();
    if (!window)
        return false;
    pressAndLift(*window, point);
    return true;
}

bool EventSynthesizer::doubleTap(ui::Point point)
{
    auto window = keyWindow();
    if (!window)
        return false;
    // Both taps go to the window found at the start, even if the first makes another window key.
    // The second lands 0.15 seconds after the first did: 0.05 held and 0.1 between.
    pressAndLift(*window, point);
    wait(kDoubleTapGapSeconds);
    pressAndLift(*window, point);
    return true;
}

bool EventSynthesizer::drag(ui::Point from, ui::Point to, double seconds)
{
    auto window = keyWindow();
    if (!window)
        return false;
    auto fingers = newFingers({from});
    press(*window, ui::TouchPhase::Began, fingers);
    slide(*window, fingers, {to}, seconds);
    // slide() has updated the fingers in place, so they lift at the end of the path.
    press(*window, ui::TouchPhase::Ended, fingers);
    wait(0);
    return true;
}

bool EventSynthesizer::pinch(ui::Point center, float scale)
{
    auto window = keyWindow();
    if (!window)
        return false;
    // With scale 2 about x = 100, the fingers go from 75 and 125 to 50 and 150.
    float half = kPinchStartSpan / 2;
    auto fingers = newFingers({{center.x - half, center.y}, {center.x + half, center.y}});
    press(*window, ui::TouchPhase::Began, fingers);
    slide(*window, fingers, {{center.x - half * scale, center.y}, {center.x + half * scale, center.y}}, kPinchSeconds);
    press(*window, ui::TouchPhase::Ended, fingers);
    wait(0);
    return true;
}

// A person taps the part they can see.
bool EventSynthesizer::tapView(const ui::View& view)
{
    // Where the view will be when the finger lands: layout still pending is done first.
    if (auto window = keyWindow())
        window->layoutIfNeeded();
    auto frame = ViewFinder::frameOnScreen(view);
    // On a screen 400 wide, a frame from x 300 to 600 is tapped at 350. A view wholly off screen
    // is tapped at its own centre.
    auto shown = frame.intersection(ui::Screen::mainScreen().bounds());
    return tap(shown.isEmpty() ? frame.center() : shown.center());
}

bool EventSynthesizer::type(const std::string& text)
{
    auto window = keyWindow();
    if (!window)
        return false;
    window->sendText(text);
    wait(0);
    return true;
}

bool EventSynthesizer::key(ui::Key key)
{
    auto window = keyWindow();
    if (!window)
        return false;
    window->sendKey(key);
    wait(0);
    return true;
}

EventSynthesizer::ShortcutOutcome EventSynthesizer::keyCommand(const ui::KeyCommand& command)
{
    auto window = keyWindow();
    if (!window)
        return ShortcutOutcome::NoKeyWindow;
    bool taken = window->sendKeyCommand(command);
    wait(0);
    return taken ? ShortcutOutcome::Taken : ShortcutOutcome::NotTaken;
}

bool EventSynthesizer::wheel(ui::Point point, double notches)
{
    if (!keyWindow())
        return false;
    // 2.5 notches go out as 1, 1 and 0.5, and -1.5 as -1 and -0.5. The last piece is the remainder
    // itself, so the subtraction reaches exactly 0 and the loop ends.
    double left = notches;
    for (bool first = true; left != 0; first = false) {
        // A frame is shorter than kWheelPinchEndDelay, so one pinch lasts from notch to notch.
        if (!first)
            wait(kMoveInterval);
        double notch = std::abs(left) >= 1 ? std::copysign(1.0, left) : left;
        wheelInput_.wheelPinch(point, notch);
        left -= notch;
    }
    wait(InputTranslator::kWheelPinchEndDelay);
    return true;
}

FileDropRouting::Taker EventSynthesizer::dropFile(const std::string& path)
{
    FileDropRouting routing;
    // The cast gives null when no library is installed or the installed one is no FileDropTarget.
    routing.setPickerTarget(dynamic_cast<FileDropTarget*>(media::PhotoLibraryBackend::installed().get()));
    auto taker = routing.drop(path);
    wait(0);
    return taker;
}

void EventSynthesizer::wait(double seconds)
{
    base::RunLoop::main().advance(clock_, seconds);
    // What a frame would do short of drawing: pending layout and animation steps, so that
    // geometry read from here on is current.
    for (auto& window : ui::Application::shared().windows())
        window->prepareFrame(clock_.now());
}

ui::View* EventSynthesizer::waitForVisibleView(const ViewFinder::Match& match, double timeoutSeconds)
{
    double deadline = clock_.now() + timeoutSeconds;
    // Pending work runs before the first look, so even a timeout of 0 checks once.
    wait(0);
    for (;;) {
        if (auto* found = ViewFinder::findVisible(match))
            return found;
        double left = deadline - clock_.now();
        // The tolerance keeps rounding in the summed steps from causing one more tiny wait. With a
        // timeout of 0.12 the looks come at 0, 0.05, 0.1 and 0.12.
        if (left <= 1e-9)
            return nullptr;
        wait(std::min(kWaitStep, left));
    }
}

ui::View* EventSynthesizer::findVisibleView(int tag) const
{
    return ViewFinder::findVisibleWithTag(tag);
}

ui::View* EventSynthesizer::findVisibleView(const std::string& text) const
{
    return ViewFinder::findVisibleShowingText(text);
}

media::Image EventSynthesizer::screenshot()
{
    // The renderer is made at the first screenshot and kept. The status bar flag is read just
    // then, so showStatusBar() has no effect afterwards.
    if (!renderer_) {
        renderer_ = std::make_unique<ui::ScreenRenderer>(ui::Screen::mainScreen());
        if (showsStatusBar_)
            renderer_->setStatusBar(std::make_shared<ui::StatusBar>(ui::Screen::mainScreen()));
    }
    return renderer_->renderAll(clock_.now());
}

} // namespace host
