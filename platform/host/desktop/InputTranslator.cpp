/*
 * Tracks the fingers that desktop input holds down: the mouse's, the pinch's pair and the touch
 * screen's. Touch methods update that state first and then call send(), which finds the window,
 * adds the clock's time and forgets the window once no finger remains. Wheel and touchpad share
 * one pinch; for the wheel, which has no end event here, a one-shot timer lifts it.
 */
#include "platform/host/desktop/InputTranslator.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

std::shared_ptr<ui::Window> keyWindow()
{
    auto* key = ui::Application::shared().keyWindow();
    for (auto& window : ui::Application::shared().windows()) {
        if (window.get() == key)
            return window;
    }
    return nullptr;
}

bool lifts(ui::TouchPhase phase)
{
    return phase == ui::TouchPhase::Ended || phase == ui::TouchPhase::Cancelled;
}

} // namespace

InputTranslator::InputTranslator() = default;

InputTranslator::~InputTranslator()
{
    // The timer's callback holds a bare this, so it must not outlive the translator.
    stopWheelPinchEnd();
}

bool InputTranslator::hasFingersDown() const
{
    return pointerFinger_ || pinch_ || !screenFingers_.empty();
}

std::shared_ptr<ui::Window> InputTranslator::windowForTouches()
{
    // Chosen at the first touch and remembered weakly: a change of key window in mid-drag does not
    // redirect the fingers, and the window is not kept alive from here.
    auto window = touchedWindow_.lock();
    if (!window) {
        window = keyWindow();
        touchedWindow_ = window;
    }
    return window;
}

void InputTranslator::send(const std::vector<ui::TouchInput>& inputs)
{
    if (auto window = windowForTouches())
        window->sendTouches(inputs, base::Clock::current().now());
    // Once every finger is up the next touch goes to whichever window is key then.
    if (!hasFingersDown())
        touchedWindow_.reset();
}

void InputTranslator::pointerPressed(ui::Point location)
{
    if (pointerFinger_)
        return;
    pointerFinger_ = newFinger();
    pointerLocation_ = location;
    send({{*pointerFinger_, ui::TouchPhase::Began, location}});
}

void InputTranslator::pointerMoved(ui::Point location)
{
    if (!pointerFinger_ || location == pointerLocation_)
        return;
    pointerLocation_ = location;
    send({{*pointerFinger_, ui::TouchPhase::Moved, location}});
}

void InputTranslator::pointerReleased(ui::Point location)
{
    if (!pointerFinger_)
        return;
    int finger = *pointerFinger_;
    // Cleared before sending, because send() asks hasFingersDown() whether to forget the window.
    pointerFinger_.reset();
    send({{finger, ui::TouchPhase::Ended, location}});
}

std::vector<ui::TouchInput> InputTranslator::pinchFingers(ui::TouchPhase phase) const
{
    float half = pinch_->span / 2;
    auto center = pinch_->center;
    return {{pinch_->firstFinger, phase, {center.x - half, center.y}},
            {pinch_->secondFinger, phase, {center.x + half, center.y}}};
}

void InputTranslator::spreadPinch(ui::Point pointer, double factor)
{
    if (!pinch_) {
        int first = newFinger();
        pinch_ = Pinch{first, newFinger(), kPinchStartSpan, pointer};
        send(pinchFingers(ui::TouchPhase::Began));
    }
    // From a span of 100, one notch gives 110 and two notches back give about 82.6; a factor of 0
    // stops at 10.
    pinch_->span = std::max(kPinchMinimumSpan, float(pinch_->span * factor));
    pinch_->center = pointer;
    send(pinchFingers(ui::TouchPhase::Moved));
}

void InputTranslator::endPinch()
{
    stopWheelPinchEnd();
    if (!pinch_)
        return;
    // Built while pinch_ still holds the positions, which the reset discards.
    auto fingers = pinchFingers(ui::TouchPhase::Ended);
    pinch_.reset();
    send(fingers);
}

void InputTranslator::wheelPinch(ui::Point pointer, double notches)
{
    if (notches == 0)
        return;
    spreadPinch(pointer, std::pow(kWheelNotchSpread, notches));
    restartWheelPinchEnd();
}

void InputTranslator::restartWheelPinchEnd()
{
    stopWheelPinchEnd();
    wheelPinchEnd_ = base::Timer::scheduledTimer(kWheelPinchEndDelay, false, [this](base::Timer&) {
        // Dropped first, so that endPinch() finds no timer to invalidate while this one is firing.
        wheelPinchEnd_.reset();
        endPinch();
    });
}

void InputTranslator::stopWheelPinchEnd()
{
    if (!wheelPinchEnd_)
        return;
    wheelPinchEnd_->invalidate();
    wheelPinchEnd_.reset();
}

void InputTranslator::gesturePinchChanged(ui::Point pointer, double scaleDelta)
{
    // A touchpad update takes over a pinch the wheel began; the pending timer would otherwise lift
    // it in mid-gesture.
    stopWheelPinchEnd();
    spreadPinch(pointer, 1 + scaleDelta);
}

void InputTranslator::gesturePinchEnded()
{
    endPinch();
}

void InputTranslator::screenTouches(const std::vector<ui::TouchInput>& points)
{
    std::vector<ui::TouchInput> inputs;
    for (auto point : points) {
        auto known = screenFingers_.find(point.identifier);
        if (known == screenFingers_.end()) {
            // A finger first seen lifting never came down here.
            if (lifts(point.phase))
                continue;
            known = screenFingers_.emplace(point.identifier, newFinger()).first;
            // A number not yet known must start with Began, whatever the device reports: a Moved
            // arriving after cancelAll() comes down as a new finger.
            point.phase = ui::TouchPhase::Began;
        }
        // Read before the erase, which invalidates the iterator. A number the device uses again
        // after a lift gets a fresh finger.
        int finger = known->second;
        if (lifts(point.phase))
            screenFingers_.erase(known);
        inputs.push_back({finger, point.phase, point.location});
    }
    if (!inputs.empty())
        send(inputs);
}

void InputTranslator::cancelAll()
{
    stopWheelPinchEnd();
    // Noted before the state is cleared. Clearing comes before cancelTouches(), so a call back
    // into the translator finds nothing down, and a later mouse release is dropped.
    bool anyDown = hasFingersDown();
    pointerFinger_.reset();
    pinch_.reset();
    screenFingers_.clear();
    if (auto window = touchedWindow_.lock(); window && anyDown)
        window->cancelTouches(base::Clock::current().now());
    touchedWindow_.reset();
}

void InputTranslator::text(const std::string& text)
{
    if (text.empty())
        return;
    if (auto window = keyWindow())
        window->sendText(text);
}

void InputTranslator::key(ui::Key key)
{
    if (auto window = keyWindow())
        window->sendKey(key);
}

bool InputTranslator::keyCommand(const ui::KeyCommand& command)
{
    auto window = keyWindow();
    return window && window->sendKeyCommand(command);
}

} // namespace host
