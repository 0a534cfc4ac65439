#pragma once

#include "platform/host/FileDropRouting.h"
#include "platform/host/desktop/InputTranslator.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/media/Image.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Key.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/TouchInput.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class VirtualClock;
}

namespace ui {
class ScreenRenderer;
class View;
class Window;
} // namespace ui

namespace host {

// Plays a person at the screen, in-process: fingers and keys sent to the key window, time moved
// on the virtual clock between every step (so timers, animations and gestures see real-looking
// timing) and the screen looked at. Points are screen points. Input calls return false when no
// window takes keys.
class EventSynthesizer {
public:
    static constexpr double kTapHoldSeconds = 0.05;
    static constexpr double kDoubleTapGapSeconds = 0.1;
    static constexpr double kDefaultDragSeconds = 0.3;
    static constexpr double kPinchSeconds = 0.3;
    static constexpr float kPinchStartSpan = 50;
    static constexpr double kMoveInterval = 1.0 / 60;
    static constexpr double kWaitStep = 0.05;
    static constexpr double kDefaultWaitForSeconds = 5;

    explicit EventSynthesizer(base::VirtualClock& clock);
    ~EventSynthesizer();
    EventSynthesizer(const EventSynthesizer&) = delete;
    EventSynthesizer& operator=(const EventSynthesizer&) = delete;

    bool tap(ui::Point point);
    bool doubleTap(ui::Point point);
    bool drag(ui::Point from, ui::Point to, double seconds = kDefaultDragSeconds);
    // Two fingers kPinchStartSpan apart horizontally about the centre, ending scale times as far apart.
    bool pinch(ui::Point center, float scale);
    // At the centre of the part of the view's frame that is on screen.
    bool tapView(const ui::View& view);
    bool type(const std::string& text);
    bool key(ui::Key key);
    enum class ShortcutOutcome { NoKeyWindow, NotTaken, Taken };
    ShortcutOutcome keyCommand(const ui::KeyCommand& command);
    // Ctrl+wheel about the point, through the desktop's own translation: whole notches a frame
    // apart (what remains last), then the pinch lifts as it does there once the wheel rests.
    bool wheel(ui::Point point, double notches);
    // A local file let go over the window: a waiting picker (the installed photo library, when it
    // takes drops) or the application, as on the desktop.
    FileDropRouting::Taker dropFile(const std::string& path);

    // Moves the clock, firing timers and animations in order and letting background work report.
    void wait(double seconds);
    // Moves the clock in kWaitStep steps until a visible view matches; null when time ran out.
    ui::View* waitForVisibleView(const ViewFinder::Match& match, double timeoutSeconds);

    ui::View* findVisibleView(int tag) const;
    ui::View* findVisibleView(const std::string& text) const;

    // The whole screen as the user sees it, at device pixels.
    media::Image screenshot();
    // Screenshots show the device's status bar (the host's; in-process tests leave it out).
    void showStatusBar() { showsStatusBar_ = true; }

    double now() const;

private:
    struct Finger {
        int identifier;
        ui::Point location;
    };
    std::shared_ptr<ui::Window> keyWindow() const;
    void press(ui::Window& window, ui::TouchPhase phase, const std::vector<Finger>& fingers);
    std::vector<Finger> newFingers(const std::vector<ui::Point>& locations);
    // Fingers moving in a straight line from where they are to the ends, one step a frame.
    void slide(ui::Window& window, std::vector<Finger>& fingers, const std::vector<ui::Point>& ends, double seconds);
    void pressAndLift(ui::Window& window, ui::Point point);

    base::VirtualClock& clock_;
    std::unique_ptr<ui::ScreenRenderer> renderer_;
    bool showsStatusBar_ = false;
    InputTranslator wheelInput_;
    int nextFingerIdentifier_ = 1;
};

} // namespace host
