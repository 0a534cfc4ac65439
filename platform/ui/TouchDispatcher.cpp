/*
 * Carries each batch of finger reports through a fixed sequence: fingers reported down again are
 * cancelled, the records are updated, the phases are delivered, and lifted fingers are forgotten
 * last. Within a phase the recognizers hear the touches before the hit views do, so a recognizer
 * that takes over can turn what the view would have heard into a cancellation. Recognizers ask
 * back through their arbiter, which lands in admit and settles conflicts over the same record map.
 * Records are shared pointers, so a batch can go on using one that has left the map.
 */
#include "platform/ui/TouchDispatcher.h"

#include "platform/base/Clock.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace ui {

// One finger while it is down: the touch, the recognizers fixed when it came down, and how far
// its hit view has heard of it.
struct TouchDispatcher::Record {
    std::shared_ptr<Touch> touch;
    Recognizers recognizers;
    bool viewBegan = false;     // the hit view was told it began
    bool viewDone = false;      // the hit view hears no more of it
    bool cancelForView = false; // a recognizer took it over: the view is to hear touchesCancelled
};

namespace {

// Stationary is absent because takeInputs files no record under it; unchanged fingers show up only
// in the event. Landings go first, so when one finger lands as another lifts, recognizers know of
// the new one before they hear of the lift.
constexpr TouchPhase kDeliveryOrder[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                         TouchPhase::Cancelled};

bool isLift(TouchPhase phase)
{
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

// Finished recognizers hear nothing more until they are reset.
bool listens(const GestureRecognizer& recognizer)
{
    return recognizer.isEnabled() && recognizer.view() && !recognizer.hasFinished();
}

// One consenting delegate is enough, and a recognizer without a delegate counts as a no.
bool mayRunTogether(GestureRecognizer& a, GestureRecognizer& b)
{
    return (a.delegate() && a.delegate()->gestureRecognizerShouldRecognizeSimultaneously(a, b))
        || (b.delegate() && b.delegate()->gestureRecognizerShouldRecognizeSimultaneously(b, a));
}

template <typename Receiver>
void tell(Receiver& receiver, TouchPhase phase, const TouchSet& touches, const Event& event)
{
    switch (phase) {
    case TouchPhase::Began: receiver.touchesBegan(touches, event); break;
    case TouchPhase::Moved: receiver.touchesMoved(touches, event); break;
    case TouchPhase::Ended: receiver.touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: receiver.touchesCancelled(touches, event); break;
    case TouchPhase::Stationary: break;
    }
}

template <typename T>
bool contains(const std::vector<std::shared_ptr<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == item; });
}

template <typename T>
void addOnce(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item)
{
    if (!contains(list, item.get()))
        list.push_back(item);
}

// Touches grouped by the view they came down on, in the order the views first appear.
using ViewGroups = std::vector<std::pair<std::shared_ptr<View>, TouchSet>>;

// The group holds a strong reference, so a view that is removed by its own handler lives until
// delivery is over.
void addToGroup(ViewGroups& groups, std::shared_ptr<View> view, Touch* touch)
{
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == view; });
    if (it == groups.end())
        groups.emplace_back(std::move(view), TouchSet{touch});
    else
        it->second.push_back(touch);
}

// A host may name a finger twice in one report (down and up at once); each part is handled in turn.
std::vector<std::vector<TouchInput>> splitAtRepeatedFingers(const std::vector<TouchInput>& inputs)
{
    // Finger 1 down, 2 down, 1 up, 2 up becomes two parts: the second 1 opens a new part and
    // restarts the names with 1 alone, so the lift of 2 joins it. An empty report still yields one
    // empty part, which makes every held finger stationary.
    std::vector<std::vector<TouchInput>> parts(1);
    std::set<int> named;
    for (const auto& input : inputs) {
        if (!named.insert(input.identifier).second) {
            parts.emplace_back();
            named = {input.identifier};
        }
        parts.back().push_back(input);
    }
    return parts;
}

} // namespace

TouchDispatcher::TouchDispatcher(Window& window) : window_(window) {}

// The touches die with the dispatch: no recognizer may keep pointing at them.
TouchDispatcher::~TouchDispatcher()
{
    Recognizers all;
    for (auto& [identifier, record] : records_) {
        for (auto& recognizer : record->recognizers)
            addOnce(all, recognizer);
    }
    records_.clear();
    for (auto& recognizer : all) {
        // The arbiter set in joinRecognizers captures this dispatcher, so it must not outlive it.
        recognizer->arbiter_ = nullptr;
        recognizer->reset();
    }
}

void TouchDispatcher::handle(const std::vector<TouchInput>& inputs, double timestamp)
{
    for (const auto& part : splitAtRepeatedFingers(inputs))
        handleOnce(part, timestamp);
}

void TouchDispatcher::handleOnce(const std::vector<TouchInput>& inputs, double timestamp)
{
    // Runs before the count goes up because it calls handleOnce itself. That goes one level deep:
    // the cancelling batch contains no Began and so finds nothing stale.
    cancelFingersThatCameDownAgain(inputs, timestamp);
    // Above zero, the count tells admit that deliverPhases will send the view cancellations. It is
    // a count because a handler may report fingers again from inside a delivery.
    ++handling_;
    RecordsByPhase byPhase = takeInputs(inputs, timestamp);
    deliverPhases(byPhase, currentEvent(timestamp));
    Records lifted = byPhase[std::size_t(TouchPhase::Ended)];
    const Records& cancelled = byPhase[std::size_t(TouchPhase::Cancelled)];
    lifted.insert(lifted.end(), cancelled.begin(), cancelled.end());
    forgetLiftedTouches(lifted);
    --handling_;
}

// Fingers not named in the inputs are stationary.
TouchDispatcher::RecordsByPhase TouchDispatcher::takeInputs(const std::vector<TouchInput>& inputs, double timestamp)
{
    for (auto& [identifier, record] : records_)
        record->touch->setPhase(TouchPhase::Stationary);
    RecordsByPhase byPhase;
    for (const auto& input : inputs) {
        auto record = input.phase == TouchPhase::Began ? beginTouch(input, timestamp) : followTouch(input, timestamp);
        if (record)
            byPhase[std::size_t(record->touch->phase())].push_back(record);
    }
    return byPhase;
}

void TouchDispatcher::deliverPhases(const RecordsByPhase& byPhase, const Event& event)
{
    for (TouchPhase phase : kDeliveryOrder) {
        const Records& records = byPhase[std::size_t(phase)];
        if (records.empty())
            continue;
        // The order of these three steps matters. If a recognizer begins on this move, admit marks
        // its records, the view is then told touchesCancelled, and deliverToViews skips it, so the
        // view gets no move after the takeover.
        deliverToRecognizers(phase, records, event);
        deliverPendingCancellations(event);
        deliverToViews(phase, records, event);
    }
}

void TouchDispatcher::cancelAll(double timestamp)
{
    // Collected first, since handling the cancellations erases from the map being read. Each
    // finger is cancelled at its last known place.
    std::vector<TouchInput> inputs;
    for (auto& [identifier, record] : records_)
        inputs.push_back({identifier, TouchPhase::Cancelled, record->touch->locationInWindow()});
    if (!inputs.empty())
        handle(inputs, timestamp);
}

void TouchDispatcher::viewLeftWindow(View& view)
{
    Recognizers dropped;
    for (auto& [identifier, record] : records_) {
        // The record itself stays, so recognizers on ancestors that remain in the window keep
        // following the finger.
        if (record->touch->view() == &view)
            record->viewDone = true;
        for (auto& recognizer : record->recognizers) {
            if (recognizer->view() == &view)
                addOnce(dropped, recognizer);
        }
        std::erase_if(record->recognizers, [&](const auto& recognizer) { return recognizer->view() == &view; });
    }
    // The walk over the map has ended by now, so whatever a cancel sets off may change the map.
    for (auto& recognizer : dropped) {
        recognizer->forceCancel();
        recognizer->arbiter_ = nullptr;
        recognizer->reset();
    }
}

bool TouchDispatcher::hasTouches() const
{
    return !records_.empty();
}

// A finger reported down while we still think it is down lost its lift somewhere.
void TouchDispatcher::cancelFingersThatCameDownAgain(const std::vector<TouchInput>& inputs, double timestamp)
{
    // If finger 1 is down and is reported Began again, a batch with 1 Cancelled at its last place
    // runs to its end first; beginTouch then finds no record to overwrite.
    std::vector<TouchInput> stale;
    for (const auto& input : inputs) {
        auto it = records_.find(input.identifier);
        if (input.phase == TouchPhase::Began && it != records_.end())
            stale.push_back({input.identifier, TouchPhase::Cancelled, it->second->touch->locationInWindow()});
    }
    if (!stale.empty())
        handleOnce(stale, timestamp);
}

TouchDispatcher::RecordPtr TouchDispatcher::beginTouch(const TouchInput& input, double timestamp)
{
    auto record = std::make_shared<Record>();
    record->touch = std::make_shared<Touch>();
    record->touch->begin(input.identifier, input.location, timestamp, &window_, tapCountAt(input.location));
    View* hit = window_.hitTest(input.location, nullptr);
    if (hit)
        record->touch->setView(hit->shared_from_this());
    joinRecognizers(*record, recognizersFor(hit));
    records_[input.identifier] = record;
    return record;
}

TouchDispatcher::RecordPtr TouchDispatcher::followTouch(const TouchInput& input, double timestamp)
{
    auto it = records_.find(input.identifier);
    if (it == records_.end() || input.phase == TouchPhase::Stationary)
        return nullptr; // a finger we never saw come down has nobody to tell
    auto& touch = *it->second->touch;
    touch.moveTo(input.location, timestamp);
    touch.setPhase(input.phase);
    return it->second;
}

// Counts on from the last lift: after a lift with count 2, a press soon and near enough gets 3,
// and one too late or too far gets 1. The gap is measured on the clock that rememberTap reads, not
// on the timestamps of the reports.
int TouchDispatcher::tapCountAt(Point location) const
{
    if (!hasLastTap_)
        return 1;
    bool soonEnough = base::Clock::current().now() - lastTapEnd_ <= TapGestureRecognizer::kMaximumTapInterval;
    bool closeEnough = std::hypot(location.x - lastTapLocation_.x, location.y - lastTapLocation_.y)
        <= TapGestureRecognizer::kMaximumTapDistance;
    return soonEnough && closeEnough ? lastTapCount_ + 1 : 1;
}

// Goes from the hit view up through its ancestors. A recognizer that has already finished is
// passed over even if it still holds other fingers.
TouchDispatcher::Recognizers TouchDispatcher::recognizersFor(View* hitView) const
{
    Recognizers found;
    for (View* view = hitView; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (listens(*recognizer))
                found.push_back(recognizer);
        }
    }
    return found;
}

void TouchDispatcher::joinRecognizers(Record& record, Recognizers recognizers)
{
    for (auto& recognizer : recognizers) {
        recognizer->arbiter_ = [this](GestureRecognizer& r, GestureState wanted) { return admit(r, wanted); };
        // A finger joining a gesture that already owns its touches never reaches the view.
        if (recognizer->isActive() && recognizer->cancelsTouchesInView())
            record.viewDone = true;
    }
    record.recognizers = std::move(recognizers);
}

Event TouchDispatcher::currentEvent(double timestamp) const
{
    std::vector<std::shared_ptr<Touch>> touches;
    for (const auto& [identifier, record] : records_)
        touches.push_back(record->touch);
    return Event(std::move(touches), timestamp);
}

void TouchDispatcher::deliverToRecognizers(TouchPhase phase, const Records& records, const Event& event)
{
    for (auto& recognizer : recognizersInOrder(phase, records)) {
        if (!listens(*recognizer))
            continue; // an earlier one may have made it fail
        TouchSet touches;
        for (const auto& record : records) {
            if (contains(record->recognizers, recognizer.get()))
                touches.push_back(record->touch.get());
        }
        tell(*recognizer, phase, touches, event);
    }
}

// Hit view first, then up. When fingers lift, a tap that needs more taps decides first, so that it
// recognizes before a tap needing fewer could make it fail.
TouchDispatcher::Recognizers TouchDispatcher::recognizersInOrder(TouchPhase phase, const Records& records) const
{
    Recognizers ordered;
    for (const auto& record : records) {
        for (const auto& recognizer : record->recognizers)
            addOnce(ordered, recognizer);
    }
    if (phase != TouchPhase::Ended)
        return ordered;
    // Only the slots that hold taps are refilled. From single tap, pan, double tap, the slots are
    // 0 and 2, and the result is double tap, pan, single tap. The stable sort leaves equal taps in
    // hit-view-first order.
    std::vector<std::size_t> tapSlots;
    Recognizers taps;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (dynamic_cast<TapGestureRecognizer*>(ordered[i].get())) {
            tapSlots.push_back(i);
            taps.push_back(ordered[i]);
        }
    }
    std::stable_sort(taps.begin(), taps.end(), [](const auto& a, const auto& b) {
        return static_cast<TapGestureRecognizer&>(*a).numberOfTapsRequired()
            > static_cast<TapGestureRecognizer&>(*b).numberOfTapsRequired();
    });
    for (std::size_t i = 0; i < tapSlots.size(); ++i)
        ordered[tapSlots[i]] = taps[i];
    return ordered;
}

void TouchDispatcher::deliverToViews(TouchPhase phase, const Records& records, const Event& event)
{
    // All flags are set and all groups built before the first view is told, so a handler that
    // feeds in more reports meets records already up to date.
    ViewGroups groups;
    for (const auto& record : records) {
        if (record->viewDone)
            continue;
        auto view = record->touch->retainedView();
        if (!view)
            continue;
        if (phase == TouchPhase::Began)
            record->viewBegan = true;
        // After a lift no takeover may send touchesCancelled to a view that was given
        // touchesEnded.
        if (isLift(phase))
            record->viewDone = true;
        addToGroup(groups, std::move(view), record->touch.get());
    }
    for (auto& [view, touches] : groups)
        tell(*view, phase, touches, event);
}

void TouchDispatcher::deliverPendingCancellations(const Event& event)
{
    ViewGroups groups;
    // Looks at all records, not only those of the current phase, because a gesture started by one
    // finger takes over each finger it follows.
    for (const auto& [identifier, record] : records_) {
        if (!record->cancelForView || record->viewDone)
            continue;
        record->viewDone = true;
        auto view = record->touch->retainedView();
        // If the takeover came during the Began phase, the view has heard nothing yet and is
        // simply left out.
        if (record->viewBegan && view)
            addToGroup(groups, std::move(view), record->touch.get());
    }
    for (auto& [view, touches] : groups) {
        // The view sees the touches as cancelled; the recognizers go on with their real phase.
        std::vector<TouchPhase> phases;
        for (auto* touch : touches) {
            phases.push_back(touch->phase());
            touch->setPhase(TouchPhase::Cancelled);
        }
        view->touchesCancelled(touches, event);
        for (std::size_t i = 0; i < touches.size(); ++i)
            touches[i]->setPhase(phases[i]);
    }
}

// Decides whether a recognizer may go into the wanted state, answering with that state or with
// Failed. An active rival refuses it, unless a delegate lets both run. Refusals are checked in a
// loop of their own, so a recognizer that is turned down has not made others fail first.
GestureState TouchDispatcher::admit(GestureRecognizer& recognizer, GestureState wanted)
{
    Records mine = recordsOf(recognizer);
    Recognizers rivals = rivalsOf(recognizer, mine);
    for (auto& rival : rivals) {
        if (rival->isActive() && !mayRunTogether(recognizer, *rival))
            return GestureState::Failed;
    }
    for (auto& rival : rivals) {
        if (rival->state() == GestureState::Possible && !mayRunTogether(recognizer, *rival)
            && recognizer.canPrevent(*rival))
            rival->forceFail();
    }
    if (recognizer.cancelsTouchesInView()) {
        for (auto& record : mine)
            record->cancelForView = true;
        if (handling_ == 0) // began outside touch delivery (a timer): tell the views now
            deliverPendingCancellations(currentEvent(base::Clock::current().now()));
    }
    return wanted;
}

TouchDispatcher::Records TouchDispatcher::recordsOf(const GestureRecognizer& recognizer) const
{
    Records found;
    for (const auto& [identifier, record] : records_) {
        if (contains(record->recognizers, &recognizer))
            found.push_back(record);
    }
    return found;
}

TouchDispatcher::Recognizers TouchDispatcher::rivalsOf(const GestureRecognizer& recognizer,
                                                       const Records& records) const
{
    // Rivals share at least one finger with the recognizer, so gestures on separate fingers do not
    // compete.
    Recognizers rivals;
    for (const auto& record : records) {
        for (const auto& other : record->recognizers) {
            if (other.get() != &recognizer && other->isEnabled() && other->view())
                addOnce(rivals, other);
        }
    }
    return rivals;
}

void TouchDispatcher::forgetLiftedTouches(const Records& lifted)
{
    Recognizers affected;
    for (const auto& record : lifted) {
        if (record->touch->phase() == TouchPhase::Ended)
            rememberTap(*record->touch);
        auto it = records_.find(record->touch->identifier());
        // A handler may have begun a new touch under the same identifier during delivery; its
        // record must stay.
        if (it != records_.end() && it->second == record)
            records_.erase(it);
        for (auto& recognizer : record->recognizers) {
            // The touch may die with its record, so the recognizer must drop its pointer now.
            recognizer->untrackTouches({record->touch.get()});
            addOnce(affected, recognizer);
        }
    }
    // Judged only after all lifted records are gone. When one of two fingers lifts, the other
    // record still refers to the recognizer and it goes on; when both lift at once, it is released
    // once.
    for (auto& recognizer : affected) {
        if (!isReferenced(*recognizer))
            releaseRecognizer(*recognizer);
    }
}

void TouchDispatcher::rememberTap(const Touch& touch)
{
    hasLastTap_ = true;
    lastTapEnd_ = base::Clock::current().now();
    lastTapLocation_ = touch.locationInWindow();
    lastTapCount_ = touch.tapCount();
}

// All its touches have lifted: a finished recognizer starts again; one still possible (a tap
// waiting for its next tap) keeps what it has.
void TouchDispatcher::releaseRecognizer(GestureRecognizer& recognizer)
{
    // A tap waiting for its next finger loses the arbiter too and gets it back in joinRecognizers.
    recognizer.arbiter_ = nullptr;
    if (recognizer.hasFinished())
        recognizer.reset();
}

bool TouchDispatcher::isReferenced(const GestureRecognizer& recognizer) const
{
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& entry) { return contains(entry.second->recognizers, &recognizer); });
}

} // namespace ui
