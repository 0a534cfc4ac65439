/*
 * Drives tap, pan and pinch recognizers with scripted fingers and checks which ones act, in what
 * order and with what measurements. A test hangs recognizers on views, sends touches and lets time
 * pass through the fixture, while the actions write to a log or a list of states that is compared
 * at the end. Many tests leave the fingers down at first, because a recognizer's final state and
 * its measurements are gone once it resets after the last lift.
 */
#include "TouchTestFixture.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using ui::GestureState;
using ui::Point;
using ui::Rect;
using ui::TouchPhase;
using Log = std::vector<std::string>;
using States = std::vector<GestureState>;

namespace {

// Answers yes for whichever pair is asked about. The tests set it on just one of two competing
// recognizers, which is enough to let both run.
class AllowsTogether : public ui::GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override
    {
        return true;
    }
};

class RefusesToBegin : public ui::GestureRecognizerDelegate {
public:
    // A recognizer refused here goes to Failed instead of Began, so its action is not called and
    // it no longer stands in the way of others.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return false; }
};

class GestureRecognizerTest : public touchtest::TouchTestFixture {
protected:
    // The shared pointer goes to add and the test keeps a raw one, so a view is not touched again
    // after its removeFromSuperview at the end of a case.
    ui::View* view(Rect frame, ui::View* parent = nullptr) { return add(std::make_shared<ui::View>(frame), parent); }
    ui::View* screenView() { return view({{0, 0}, {320, 480}}); }

    // A tap whose action writes its name to the log.
    std::shared_ptr<ui::TapGestureRecognizer> tapNamed(const std::string& name, int taps, ui::View* on)
    {
        // The name is captured by value because the action runs long after this method has
        // returned.
        auto tap = std::make_shared<ui::TapGestureRecognizer>(
            [this, name](ui::GestureRecognizer&) { fired_.push_back(name); });
        tap->setNumberOfTapsRequired(taps);
        on->addGestureRecognizer(tap);
        return tap;
    }

    // A pan whose action records the states it reports.
    std::shared_ptr<ui::PanGestureRecognizer> panRecording(States& states, ui::View* on)
    {
        // The list is captured by reference, so the caller's States must outlive the pan; the
        // tests declare it before the pan.
        auto pan = std::make_shared<ui::PanGestureRecognizer>(
            [&states](ui::GestureRecognizer& r) { states.push_back(r.state()); });
        on->addGestureRecognizer(pan);
        return pan;
    }

    // Fingers that come down together, move together by step a frame apart, and lift together.
    void moveTogether(const std::vector<Point>& fingers, Point step, int steps, bool lift = true)
    {
        // One report puts every finger in a single send, so a recognizer sees them change
        // together. Positions are worked out from the starting points and not added up step by
        // step: with a step of 10, a finger from 100 is at 130 in report 3. Finger ids count from
        // 1, which a test needs to know when it lifts them itself.
        auto report = [&](TouchPhase phase, int moved) {
            std::vector<ui::TouchInput> inputs;
            for (std::size_t i = 0; i < fingers.size(); ++i)
                inputs.push_back({int(i) + 1, phase,
                                  {fingers[i].x + step.x * float(moved), fingers[i].y + step.y * float(moved)}});
            send(inputs);
        };
        report(TouchPhase::Began, 0);
        for (int i = 1; i <= steps; ++i) {
            wait(kFrame);
            report(TouchPhase::Moved, i);
        }
        // The lift happens where the last move ended, so it adds no movement of its own.
        if (lift)
            report(TouchPhase::Ended, steps);
    }

    // Holds names in firing order. The fixture object lasts for a whole test, so tests that loop
    // over cases clear it first.
    Log fired_;
};

} // namespace

TEST_F(GestureRecognizerTest, ASingleTapBesideADoubleTapFiresOnTheFirstTapAndNotOnTheSecond)
{
    // The single tap is not held back to see whether a second one follows, so it fires at once. A
    // second tap that completes the double is reported as "double" alone. After that the count
    // starts over, which is why a third quick tap is a "single" again.
    const struct {
        const char* name;
        std::vector<std::pair<double, Point>> taps; // pause before each tap, and where
        Log fired;
    } cases[] = {
        {"one tap", {{0, {100, 100}}}, {"single"}},
        {"a quick second tap", {{0, {100, 100}}, {0.2, {105, 100}}}, {"single", "double"}},
        {"a late second tap", {{0, {100, 100}}, {0.5, {100, 100}}}, {"single", "single"}},
        {"a second tap far away", {{0, {100, 100}}, {0.2, {150, 100}}}, {"single", "single"}},
        {"three quick taps", {{0, {100, 100}}, {0.2, {100, 100}}, {0.2, {100, 100}}}, {"single", "double", "single"}},
    };
    // Runs every case twice, with both recognizers on one view and then with the double tap on the
    // parent: the outcome must not depend on which view holds it.
    for (bool doubleOnParent : {false, true}) {
        for (const auto& c : cases) {
            fired_.clear();
            auto* parent = screenView();
            auto* child = view({{0, 0}, {320, 480}}, parent);
            auto single = tapNamed("single", 1, child);
            auto twice = tapNamed("double", 2, doubleOnParent ? parent : child);

            for (const auto& [pause, at] : c.taps) {
                wait(pause);
                tap(at);
            }
            // Lets the tap interval run out. In the cases ending in an unpaired tap the double tap
            // still counts one, and the checks below expect it to have dropped that and gone back
            // to Possible.
            wait(1);

            EXPECT_EQ(fired_, c.fired) << c.name << (doubleOnParent ? ", double tap on the parent" : "");
            EXPECT_EQ(single->state(), GestureState::Possible) << c.name;
            EXPECT_EQ(twice->state(), GestureState::Possible) << c.name;
            EXPECT_EQ(twice->numberOfTapsRecognized(), 0) << c.name;
            parent->removeFromSuperview();
        }
    }
}

TEST_F(GestureRecognizerTest, ADoubleTapWaitsForItsSecondTapOnlyForTheInterval)
{
    auto twice = tapNamed("double", 2, screenView());

    tap({100, 100});
    // Stops 0.05 seconds short of the limit, where the first tap still counts. The next wait ends
    // 0.05 seconds beyond it, and the count falls to 0 with no touch arriving: time alone ends the
    // wait.
    wait(ui::TapGestureRecognizer::kMaximumTapInterval - 0.05);
    EXPECT_EQ(twice->numberOfTapsRecognized(), 1);
    wait(0.1);
    EXPECT_EQ(twice->numberOfTapsRecognized(), 0);
    EXPECT_EQ(twice->state(), GestureState::Possible);
    EXPECT_TRUE(fired_.empty());
}

TEST_F(GestureRecognizerTest, ATapFailsWhenAFingerMovesTooFarOrTheFingersDoNotMatch)
{
    const struct {
        int touchesRequired;
        int fingers;
        float movement;
        bool recognized;
    } cases[] = {
        {1, 1, 9, true},   {1, 1, 11, false}, // kAllowableMovement is 10 points
        {2, 2, 0, true},   {1, 2, 0, false}, {2, 1, 0, false},
    };
    // More fingers than required fail the tap just as fewer do. Whatever the outcome, the
    // recognizer must be back at Possible once the fingers have lifted.
    for (const auto& c : cases) {
        fired_.clear();
        auto* target = screenView();
        auto tap = tapNamed("tap", 1, target);
        tap->setNumberOfTouchesRequired(c.touchesRequired);
        std::vector<Point> fingers;
        for (int i = 0; i < c.fingers; ++i)
            fingers.push_back({100 + 40 * float(i), 100});

        // A single step makes the whole movement in one jump, so the distance tested is exactly 9
        // or 11 points.
        moveTogether(fingers, {c.movement, 0}, 1);

        EXPECT_EQ(!fired_.empty(), c.recognized)
            << c.fingers << " of " << c.touchesRequired << " fingers moving " << c.movement;
        EXPECT_EQ(tap->state(), GestureState::Possible);
        target->removeFromSuperview();
    }
}

TEST_F(GestureRecognizerTest, APanWithAtMostOneTouchFailsForTwoFingersAndIgnoresALateSecond)
{
    States states;
    auto pan = panRecording(states, screenView());
    pan->setMaximumNumberOfTouches(1);

    // The fingers stay down so that Failed can be seen; the lift on the next lines resets the pan.
    moveTogether({{100, 100}, {200, 100}}, {10, 0}, 3, false);
    EXPECT_EQ(pan->state(), GestureState::Failed);
    send({{1, TouchPhase::Ended, {130, 100}}, {2, TouchPhase::Ended, {230, 100}}});
    EXPECT_TRUE(states.empty()) << "a failed pan tells nobody";
    EXPECT_EQ(pan->state(), GestureState::Possible) << "reset once the fingers lifted";

    // This second action is added after the failed gesture and runs beside the one filling states,
    // so both lists describe the same five reports. Finger 1 gives 10, 20, 30 and 40, then 40
    // again as it lifts; nothing finger 2 does adds a report.
    std::vector<float> translations;
    pan->addAction([&](ui::GestureRecognizer&) { translations.push_back(pan->translationInView(nullptr).x); });
    drag(1, {100, 100}, {130, 100}, 3, false);
    down(2, {200, 200});
    move(2, {260, 200});
    move(1, {140, 100});
    up(2, {260, 200});
    up(1, {140, 100});

    EXPECT_EQ(states, (States{GestureState::Began, GestureState::Changed, GestureState::Changed, GestureState::Changed,
                              GestureState::Ended}));
    EXPECT_EQ(translations, (std::vector<float>{10, 20, 30, 40, 40}))
        << "translation from where the finger came down; the second finger does not count";
    EXPECT_EQ(pan->state(), GestureState::Possible);
}

TEST_F(GestureRecognizerTest, APansTranslationDoesNotJumpWhenAFingerComesOrGoes)
{
    States states;
    auto pan = panRecording(states, screenView());

    drag(1, {100, 100}, {130, 100}, 3, false);
    // The centroid leaps from (130, 100) to (165, 200) as this finger lands. The translation must
    // stay at 30, or content following the pan would jump.
    down(2, {200, 300});
    EXPECT_EQ(pan->translationInView(nullptr), (Point{30, 0}));
    send({{1, TouchPhase::Moved, {140, 100}}, {2, TouchPhase::Moved, {210, 300}}});
    EXPECT_EQ(pan->translationInView(nullptr), (Point{40, 0}));
    EXPECT_EQ(pan->locationInView(nullptr), (Point{175, 200})) << "the location is the real centroid";
    // Now the centroid moves to the remaining finger at (210, 300), again without touching the
    // translation of 40.
    up(1, {140, 100});
    EXPECT_EQ(pan->translationInView(nullptr), (Point{40, 0}));
    move(2, {210, 320});
    up(2, {210, 320});

    EXPECT_EQ(states.back(), GestureState::Ended) << "only when the last finger lifts";
    EXPECT_EQ(std::count(states.begin(), states.end(), GestureState::Ended), 1);
    EXPECT_EQ(pan->translationInView(nullptr), (Point{0, 0})) << "reset";
}

TEST_F(GestureRecognizerTest, APanMeasuresInTheViewsSpaceAndItsVelocityFromTheLastMoments)
{
    // The fingers move 10 points a frame, which makes 600 a second at 60 frames a second. Velocity
    // looks at recent movement alone, so a rest of 0.2 seconds before the lift brings it to 0.
    const struct {
        double pauseBeforeLift;
        float velocity; // window points a second
    } cases[] = {
        {0, 600}, // 10 points a frame
        {0.2, 0}, // the finger stopped before it lifted
    };
    for (const auto& c : cases) {
        // Scaled twice about its centre (160, 240), the view reaches from 40 to 440 down the
        // window. That is why a finger at y = 100 hits it although its frame starts at 140.
        auto* scaled = view({{60, 140}, {200, 200}});
        scaled->setTransform(ui::Transform::scale(2, 2));
        Point translation, translationAfterReset, velocityInWindow, velocityInView;
        auto pan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& r) {
            auto& p = static_cast<ui::PanGestureRecognizer&>(r);
            // Velocities are taken inside the Ended report, since the pan has been reset by the
            // time the lift returns to the test.
            if (p.state() != GestureState::Ended)
                return;
            velocityInWindow = p.velocityInView(nullptr);
            velocityInView = p.velocityInView(scaled);
        });
        scaled->addGestureRecognizer(pan);

        drag(1, {100, 100}, {100, 140}, 4, false);
        translation = pan->translationInView(scaled);
        // Zeroing the translation mid-gesture makes later movement count from here: the next 10
        // window points read as 5 in the view. The velocity is expected to carry on unaffected.
        pan->setTranslation({}, scaled);
        wait(kFrame);
        move(1, {100, 150});
        translationAfterReset = pan->translationInView(scaled);
        for (int i = 1; i <= 3; ++i) {
            wait(kFrame);
            move(1, {100, 150 + 10 * float(i)});
        }
        wait(c.pauseBeforeLift);
        up(1, {100, 180});

        EXPECT_EQ(translation, (Point{0, 20})) << "40 window points are 20 in a view scaled twice";
        EXPECT_EQ(translationAfterReset, (Point{0, 5}));
        EXPECT_NEAR(velocityInWindow.y, c.velocity, 1);
        EXPECT_NEAR(velocityInView.y, c.velocity / 2, 1);
        EXPECT_EQ(velocityInWindow.x, 0);
        scaled->removeFromSuperview();
    }
}

TEST_F(GestureRecognizerTest, PansOnAViewAndItsParentRunTogetherOnlyWhenADelegateAllowsIt)
{
    // Declared outside the loop so that it outlives the pans that are given its address.
    AllowsTogether together;
    for (bool allowed : {false, true}) {
        States childStates, parentStates;
        auto* parent = screenView();
        auto* child = view({{0, 0}, {200, 200}}, parent);
        auto parentPan = panRecording(parentStates, parent);
        auto childPan = panRecording(childStates, child);
        if (allowed)
            parentPan->setDelegate(&together);

        drag(1, {100, 100}, {140, 100}, 4);

        // Four moves give one Began and three Changed, and the lift gives Ended. Without
        // permission the parent's pan reports nothing whatever, not even a cancellation.
        States ran{GestureState::Began, GestureState::Changed, GestureState::Changed, GestureState::Changed,
                   GestureState::Ended};
        EXPECT_EQ(childStates, ran) << "the hit view's recognizer goes first";
        EXPECT_EQ(parentStates, allowed ? ran : States{}) << "allowed: " << allowed;
        parent->removeFromSuperview();
    }
}

TEST_F(GestureRecognizerTest, ARecognizerTheDelegateStopsFailsAndLetsTheOtherWin)
{
    RefusesToBegin refuses;
    States childStates, parentStates;
    auto* parent = screenView();
    auto* child = view({{0, 0}, {200, 200}}, parent);
    auto parentPan = panRecording(parentStates, parent);
    auto childPan = panRecording(childStates, child);
    childPan->setDelegate(&refuses);

    // The finger is left down here, as the child's Failed state would be reset by the lift.
    drag(1, {100, 100}, {140, 100}, 4, false);
    EXPECT_EQ(childPan->state(), GestureState::Failed);
    up(1, {140, 100});

    EXPECT_TRUE(childStates.empty());
    // The parent's pan misses no step: it begins on the first of the four moves, the same one on
    // which the child was refused.
    EXPECT_EQ(parentStates, (States{GestureState::Began, GestureState::Changed, GestureState::Changed,
                                    GestureState::Changed, GestureState::Ended}));
}

TEST_F(GestureRecognizerTest, ATapOnAButtonAndAPanOnItsParentExcludeEachOther)
{
    const struct {
        float drag;
        const char* winner;
    } cases[] = {{0, "tap"}, {5, "tap"}, {30, "pan"}};
    // A drag of 5 points is too short to start the pan and within what a tap tolerates, so the tap
    // wins. A drag of 30 comes in steps of 10, and the pan begins and shuts the tap out.
    for (const auto& c : cases) {
        fired_.clear();
        States panStates;
        auto* parent = screenView();
        auto* button = view({{50, 50}, {100, 50}}, parent);
        tapNamed("tap", 1, button);
        auto pan = panRecording(panStates, parent);
        // Logs Began alone, so that one pan leaves one entry and can be compared with a single
        // winner's name.
        pan->addAction([this](ui::GestureRecognizer& r) {
            if (r.state() == GestureState::Began)
                fired_.push_back("pan");
        });

        drag(1, {100, 70}, {100 + c.drag, 70}, 3);

        EXPECT_EQ(fired_, Log{c.winner}) << "dragged " << c.drag;
        EXPECT_EQ(pan->state(), GestureState::Possible);
        parent->removeFromSuperview();
    }
}

TEST_F(GestureRecognizerTest, APinchScalesByTheChangeOfDistanceBetweenItsTwoFingers)
{
    auto* parent = screenView();
    view({{0, 0}, {160, 480}}, parent);
    view({{160, 0}, {160, 480}}, parent);
    std::vector<std::pair<GestureState, float>> reports;
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>([&](ui::GestureRecognizer& r) {
        reports.emplace_back(r.state(), static_cast<ui::PinchGestureRecognizer&>(r).scale());
    });
    parent->addGestureRecognizer(pinch);

    // The fingers come down on different subviews: the parent's pinch gets both.
    down(1, {110, 240});
    wait(kFrame);
    down(2, {210, 240});
    wait(kFrame);
    // The distance goes from 100 to 102, too small a change for the pinch to begin.
    send({{1, TouchPhase::Moved, {109, 240}}, {2, TouchPhase::Moved, {211, 240}}}); // 2 points: not yet
    EXPECT_TRUE(reports.empty());
    // Each step widens the distance by 10 from the original 100: 110 gives 1.1 and, at the tenth
    // step, 200 gives 2.0. Had the small move before become the new start, the first scale would
    // be 110 / 102, about 1.08. One tenth per frame at 60 frames a second is the velocity of 6.
    for (int i = 1; i <= 10; ++i) {
        wait(kFrame);
        send({{1, TouchPhase::Moved, {110 - 5 * float(i), 240}}, {2, TouchPhase::Moved, {210 + 5 * float(i), 240}}});
    }
    EXPECT_EQ(pinch->locationInView(nullptr), (Point{160, 240})) << "the midpoint";
    EXPECT_NEAR(pinch->velocity(), 6, 0.1) << "a tenth of the start distance each frame";
    up(1, {60, 240});
    EXPECT_EQ(pinch->state(), GestureState::Ended) << "reset only when both have lifted";
    up(2, {260, 240});

    // Ten moves and one Ended; lifting the second finger adds no report.
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports.front().first, GestureState::Began);
    EXPECT_FLOAT_EQ(reports.front().second, 1.1f) << "measured from when the second finger came down";
    EXPECT_FLOAT_EQ(reports[9].second, 2.0f);
    EXPECT_EQ(reports.back().first, GestureState::Ended) << "when fewer than two fingers remain";
    EXPECT_EQ(pinch->state(), GestureState::Possible);
}

TEST_F(GestureRecognizerTest, SwitchingARunningPanOffCancelsItAndItHearsNoMoreOfTheTouch)
{
    States states;
    auto pan = panRecording(states, screenView());

    drag(1, {100, 100}, {130, 100}, 3, false);
    // Cancelled is reported straight away, without waiting for the next touch event.
    pan->setEnabled(false);
    move(1, {140, 100});
    // Finger 1 is still down, but switching the pan on again does not give it that finger back:
    // the move and lift that follow leave no trace in states.
    pan->setEnabled(true);
    move(1, {150, 100});
    up(1, {150, 100});

    EXPECT_EQ(states,
              (States{GestureState::Began, GestureState::Changed, GestureState::Changed, GestureState::Cancelled}));
    EXPECT_EQ(pan->state(), GestureState::Possible);
    EXPECT_EQ(pan->numberOfTouches(), 0u);
}

TEST_F(GestureRecognizerTest, NoRecognizerStartsOnAFingerThatJoinsAGestureAlreadyRunning)
{
    AllowsTogether together;
    // The running pan shuts out a tap that starts later, unless a delegate on the tap allows both.
    // The pan itself must end normally either way.
    for (bool allowed : {false, true}) {
        fired_.clear();
        States panStates;
        auto* parent = screenView();
        auto* button = view({{50, 50}, {100, 50}}, parent);
        auto buttonTap = tapNamed("tap", 1, button);
        auto pan = panRecording(panStates, parent);
        if (allowed)
            buttonTap->setDelegate(&together);

        // Starts outside the button, so finger 1 belongs to the parent's pan and the button's tap
        // sees finger 2 alone.
        drag(1, {200, 300}, {200, 340}, 4, false);
        down(2, {100, 70}); // a second finger taps while the first is still dragging
        up(2, {100, 70});
        up(1, {200, 340});

        EXPECT_EQ(fired_, allowed ? Log{"tap"} : Log{}) << "allowed: " << allowed;
        EXPECT_EQ(panStates.back(), GestureState::Ended);
        parent->removeFromSuperview();
    }
}

// A recognizer taken off its view mid-gesture (and given to another view) must not carry the
// old gesture along: it reports the cancellation, and starts afresh on its new view.
TEST_F(GestureRecognizerTest, APanTakenOffItsViewWhileRunningIsCancelledAndStartsAfreshElsewhere)
{
    States states;
    auto* first = view({{0, 0}, {320, 240}});
    auto* second = view({{0, 240}, {320, 240}});
    auto pan = panRecording(states, first);

    drag(1, {100, 100}, {130, 100}, 3, false);
    // The local shared pointer keeps the pan alive after the view lets go of it.
    first->removeGestureRecognizer(pan.get());
    EXPECT_EQ(states.back(), GestureState::Cancelled);
    up(1, {130, 100});

    second->addGestureRecognizer(pan);
    states.clear();
    // A finger that lands and lifts without moving must leave the pan at Possible; a gesture
    // carried over from the first view would show here.
    down(2, {100, 300});
    EXPECT_EQ(pan->state(), GestureState::Possible);
    up(2, {100, 300});
    drag(3, {100, 350}, {130, 350}, 3);
    EXPECT_EQ(states, (States{GestureState::Began, GestureState::Changed, GestureState::Changed, GestureState::Ended}));
}
