#pragma once

#include "platform/ui/DirtyRegion.h"
#include "platform/ui/TouchInput.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

class Screen;
class TouchDispatcher;

// Where a window stands among the others: a window of a higher level is always in front of one of
// a lower level, whichever was made key last.
enum class WindowLevel { Normal = 0, Alert = 2000 };

// The root of a view tree on the screen. Its coordinates are the screen's points. It collects
// what needs drawing again and takes the touches of the host.
class Window : public View {
public:
    explicit Window(Rect frame);
    ~Window() override;

    // Puts the window on screen, in front of the others of its level, and makes it take the keys
    // unless a window of a higher level is up (an alert keeps them until it goes).
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    // Takes the window off the screen (an alert, a menu that went away); the front-most window
    // left takes the keys. makeKeyAndVisible puts it back.
    void close();

    // The root view controller's view fills the window (controllers come with their own module).
    void setRootView(std::shared_ptr<View> view);
    View* rootView() const { return rootView_.get(); }

    WindowLevel windowLevel() const { return level_; }
    void setWindowLevel(WindowLevel level);

    // Input from the host.
    void sendTouches(const std::vector<TouchInput>& inputs, double timestamp);
    void cancelTouches(double timestamp);
    void sendText(const std::string& text);
    void sendKey(Key key);
    // True when a responder took it (the host may then swallow the key).
    bool sendKeyCommand(const KeyCommand& command);

    // Drawing: regions in window points that must be drawn again.
    void invalidateRect(Rect rect);
    bool needsDisplay() const { return !dirty_.isEmpty(); }
    DirtyRegion takeDirtyRegion();
    // Called when the window first needs drawing again after being clean (the host schedules a frame).
    static void setNeedsDisplayHandler(std::function<void()> handler);
    // Before a frame: pending layout, and the animation step of the views that move.
    void prepareFrame(double now);

    void viewLeftWindow(View& view);
    Responder* nextResponder() const override;

private:
    Responder* focusedResponder() const;
    // Where keys go when no view has the focus: the front-most shown view of a screen, else the root view.
    View* frontScreenView() const;

    std::shared_ptr<View> rootView_;
    WindowLevel level_ = WindowLevel::Normal;
    DirtyRegion dirty_;
    std::unique_ptr<TouchDispatcher> touches_;
};

} // namespace ui
