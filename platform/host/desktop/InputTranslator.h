#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Key.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/TouchInput.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Timer;
}

namespace ui {
class Window;
}

namespace host {

// Turns a desktop's input, already in screen points, into what a person does on the device: the
// left mouse button is one finger, Ctrl+wheel and touchpad pinches are two fingers spreading about
// the pointer, a touch screen's points pass through; text, keys and shortcuts go to the key window.
// The headless host's `wheel` comes through here too, so both hosts zoom alike. Fingers that are
// down keep going to the window they came down on.
class InputTranslator {
public:
    static constexpr float kPinchStartSpan = 100;
    static constexpr float kPinchMinimumSpan = 10; // fingers pinched together never cross
    static constexpr double kWheelNotchSpread = 1.1;
    static constexpr double kWheelPinchEndDelay = 0.25;

    InputTranslator();
    ~InputTranslator();
    InputTranslator(const InputTranslator&) = delete;
    InputTranslator& operator=(const InputTranslator&) = delete;

    // A press while the finger is already down is dropped: the desktop reports the second press
    // of a double click twice.
    void pointerPressed(ui::Point location);
    void pointerMoved(ui::Point location);
    void pointerReleased(ui::Point location);

    // Positive notches spread the fingers; the pinch lifts kWheelPinchEndDelay after the last one.
    void wheelPinch(ui::Point pointer, double notches);
    // scaleDelta: the change of scale since the last update (0.1 spreads the fingers by 10%).
    void gesturePinchChanged(ui::Point pointer, double scaleDelta);
    void gesturePinchEnded();

    // A touch screen's points, identified by the device's own numbers.
    void screenTouches(const std::vector<ui::TouchInput>& points);

    void text(const std::string& text);
    void key(ui::Key key);
    // True when a responder of the key window took the shortcut.
    bool keyCommand(const ui::KeyCommand& command);

    // Every finger that is down is cancelled (the window went away from under them).
    void cancelAll();
    bool hasFingersDown() const;

private:
    struct Pinch {
        int firstFinger;
        int secondFinger;
        float span;
        ui::Point center;
    };

    void send(const std::vector<ui::TouchInput>& inputs);
    std::shared_ptr<ui::Window> windowForTouches();
    int newFinger() { return nextFinger_++; }
    void spreadPinch(ui::Point pointer, double factor);
    std::vector<ui::TouchInput> pinchFingers(ui::TouchPhase phase) const;
    void endPinch();
    void restartWheelPinchEnd();
    void stopWheelPinchEnd();

    int nextFinger_ = 1;
    std::optional<int> pointerFinger_;
    ui::Point pointerLocation_;
    std::optional<Pinch> pinch_;
    std::map<int, int> screenFingers_; // the device's number -> ours
    std::weak_ptr<ui::Window> touchedWindow_;
    std::shared_ptr<base::Timer> wheelPinchEnd_;
};

} // namespace host
