#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

enum class GestureState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3, // also "recognized" for a discrete gesture such as a tap
    Cancelled = 4,
    Failed = 5,
};

// Asked before a recognizer leaves the possible state, and when two would recognize at once.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
};

// Watches the touches that come down on its view (or the view's subviews) and turns them into a
// gesture, calling its actions on each change of state that matters. Recognizers of one touch
// compete: once one begins (or recognizes), the others fail unless a delegate lets both run.
class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addAction(Action action);
    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    // Switching off cancels a running gesture and forgets the touches.
    void setEnabled(bool enabled);
    GestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }
    // When it recognizes, the view's touches are cancelled (the view gets touchesCancelled).
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    // The centroid of the recognizer's touches, in the view's bounds space (null: the window's).
    // Once the last touch has lifted, where they were when it lifted.
    virtual Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Fed by the window's touch dispatch.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to possible with no touches, after a gesture ended, failed or was cancelled.
    virtual void reset();

    // Set by View::addGestureRecognizer.
    void setView(View* view) { view_ = view; }

    // The dispatcher's view of the state machine.
    bool isActive() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
    bool hasFinished() const;
    // Whether this recognizer, once it begins or recognizes, makes other (still possible) fail.
    virtual bool canPrevent(const GestureRecognizer& other) const;
    // Possible -> Failed, quietly (it lost to another recognizer).
    void forceFail();
    // Began or Changed -> Cancelled, with the actions told.
    void forceCancel();

protected:
    // Subclasses move the state with this. Leaving Possible for Began or Ended asks the delegate
    // and the dispatch first; either may turn it into Failed. A finished recognizer stays as it is
    // until it is reset.
    void setState(GestureState state);
    const TouchSet& trackedTouches() const { return touches_; }
    bool tracks(const Touch* touch) const;
    // Those of touches that this recognizer tracks.
    TouchSet trackedAmong(const TouchSet& touches) const;
    void trackTouches(const TouchSet& touches);
    void untrackTouches(const TouchSet& touches);

    // A window-space vector (a movement, a velocity) as seen in the view's bounds space, and back.
    static Point vectorInView(Point windowVector, const View* view);
    static Point vectorFromView(Point viewVector, const View* view);

private:
    friend class TouchDispatcher;
    using Arbiter = std::function<GestureState(GestureRecognizer&, GestureState)>;

    GestureState admitted(GestureState wanted);
    Point centroidInWindow() const;
    void callActions();

    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    GestureRecognizerDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    TouchSet touches_;
    Point lastCentroidInWindow_;
    // Set by the dispatch while the recognizer has touches there: it decides whether the recognizer
    // may begin (the answer is the wanted state or Failed) and makes the losers fail.
    Arbiter arbiter_;
};

} // namespace ui
