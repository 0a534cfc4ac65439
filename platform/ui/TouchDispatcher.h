#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TouchInput.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

// Turns a window's raw finger reports into touches: hit testing where a finger comes down, the
// touch phases delivered to the hit view (and up its responder chain), and the gesture recognizers
// of the hit view and its ancestors fed the same touches and arbitrated against each other.
class TouchDispatcher {
public:
    explicit TouchDispatcher(Window& window);
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Every finger that changed since the last call; fingers not named are stationary.
    void handle(const std::vector<TouchInput>& inputs, double timestamp);
    // Cancels every touch in progress (the window is hidden, the application leaves the front).
    void cancelAll(double timestamp);
    // A view left the window: its touches keep going, but it is no longer told about them, and
    // its recognizers let go of them.
    void viewLeftWindow(View& view);
    bool hasTouches() const;

private:
    struct Record;
    using RecordPtr = std::shared_ptr<Record>;
    using Records = std::vector<RecordPtr>;
    using RecordsByPhase = std::array<Records, 5>; // indexed by TouchPhase
    using Recognizers = std::vector<std::shared_ptr<GestureRecognizer>>;

    void handleOnce(const std::vector<TouchInput>& inputs, double timestamp);
    void cancelFingersThatCameDownAgain(const std::vector<TouchInput>& inputs, double timestamp);
    RecordsByPhase takeInputs(const std::vector<TouchInput>& inputs, double timestamp);
    void deliverPhases(const RecordsByPhase& byPhase, const Event& event);
    RecordPtr beginTouch(const TouchInput& input, double timestamp);
    RecordPtr followTouch(const TouchInput& input, double timestamp);
    int tapCountAt(Point location) const;
    Recognizers recognizersFor(View* hitView) const;
    void joinRecognizers(Record& record, Recognizers recognizers);
    Event currentEvent(double timestamp) const;

    void deliverToRecognizers(TouchPhase phase, const Records& records, const Event& event);
    Recognizers recognizersInOrder(TouchPhase phase, const Records& records) const;
    void deliverToViews(TouchPhase phase, const Records& records, const Event& event);
    void deliverPendingCancellations(const Event& event);

    GestureState admit(GestureRecognizer& recognizer, GestureState wanted);
    Records recordsOf(const GestureRecognizer& recognizer) const;
    Recognizers rivalsOf(const GestureRecognizer& recognizer, const Records& records) const;

    void forgetLiftedTouches(const Records& lifted);
    void rememberTap(const Touch& touch);
    void releaseRecognizer(GestureRecognizer& recognizer);
    bool isReferenced(const GestureRecognizer& recognizer) const;

    Window& window_;
    std::map<int, RecordPtr> records_;
    int handling_ = 0; // nesting depth of handle()
    bool hasLastTap_ = false;
    double lastTapEnd_ = 0;
    Point lastTapLocation_;
    int lastTapCount_ = 0;
};

} // namespace ui
