/*
 * Feeds finger input to a window and checks which views, controllers and gesture recognizers hear
 * of it, in what order and with how many touches. Recording views and recognizers write into one
 * shared log, so the order of its entries is the order of delivery; "1 began 2" reads as the view
 * tagged 1 hearing of two touches that began. Time comes from the fixture's virtual clock, which
 * the tests move on between inputs, so pauses between taps and steps of a drag are exact.
 */
#include "RecordingView.h"
#include "TouchTestFixture.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using touchtest::RecordingView;
using ui::Point;
using ui::Rect;
using ui::TouchPhase;
using Log = std::vector<std::string>;

namespace {

// Sees what travels up the chain to it: the hit views of the touches and what the event tells.
class ChainEnd : public ui::Responder {
public:
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override
    {
        // Starting afresh leaves the hit views of the latest call alone in the list, without those
        // of earlier ones.
        hitViews.clear();
        for (auto* touch : touches)
            hitViews.push_back(touch->view());
        allTouches = event.allTouches().size();
        // The lookup needs the view of the first touch, so an empty set has to be handled apart.
        forHitView = touches.empty() ? 0 : event.touchesForView(touches.front()->view()).size();
    }

    std::vector<ui::View*> hitViews;
    std::size_t allTouches = 0;
    std::size_t forHitView = 0;
};

// Writes the phases it is fed, in the same log as the views, to show who hears first.
class RecordingRecognizer : public ui::GestureRecognizer {
public:
    explicit RecordingRecognizer(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override
    {
        // Written before the base class handles the touches, so anything that handling causes to
        // be logged comes after this entry.
        log_->push_back("recognizer began");
        GestureRecognizer::touchesBegan(touches, event);
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override
    {
        log_->push_back("recognizer ended");
        GestureRecognizer::touchesEnded(touches, event);
    }

private:
    std::shared_ptr<Log> log_;
};

class TouchDispatchTest : public touchtest::TouchTestFixture {
protected:
    // Adds a recording view to the parent, or to the window when there is none. With passesOn set,
    // the view logs a touch and the next responder hears of it too.
    RecordingView* view(Rect frame, int tag, ui::View* parent = nullptr, bool passesOn = false)
    {
        return add(std::make_shared<RecordingView>(frame, tag, log_, passesOn), parent);
    }

    // Shared, because the views and recognizers that write to it keep their own hold on it.
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

} // namespace

TEST_F(TouchDispatchTest, AViewThatDoesNotHandleTouchesPassesThemUpToItsControllerOrParent)
{
    ChainEnd controller;
    auto* parent = view({{0, 0}, {320, 480}}, 1);
    add(std::make_shared<ui::View>(Rect{{0, 0}, {100, 100}}), parent);
    auto* managed = add(std::make_shared<ui::View>(Rect{{100, 0}, {100, 100}}), parent);
    managed->setController(&controller);

    // Finger 1 lands on the plain subview and finger 2 on the parent itself. The parent gets two
    // calls with one touch each instead of one call with two, since the touches have different hit
    // views.
    send({{1, TouchPhase::Began, {50, 50}}, {2, TouchPhase::Began, {250, 250}}});
    EXPECT_EQ(*log_, (Log{"1 began 1", "1 began 1"})) << "the parent hears of the finger on its plain subview too";

    send({{3, TouchPhase::Began, {150, 50}}});
    ASSERT_EQ(controller.hitViews, std::vector<ui::View*>{managed}) << "the controller comes before the parent";
    EXPECT_EQ(*log_, (Log{"1 began 1", "1 began 1"}));
    // Fingers 1 and 2 are still down from the first send, so the event holds three touches, of
    // which one is on the managed view.
    EXPECT_EQ(controller.allTouches, 3u) << "the event holds every finger down";
    EXPECT_EQ(controller.forHitView, 1u);
}

TEST_F(TouchDispatchTest, EachViewGetsOneCallPerPhaseWithItsOwnTouches)
{
    view({{0, 0}, {160, 480}}, 1);
    view({{160, 0}, {160, 480}}, 2);

    send({{1, TouchPhase::Began, {10, 10}}, {2, TouchPhase::Began, {20, 20}}, {3, TouchPhase::Began, {200, 10}}});
    // Fingers 1 and 2 share a view but differ in phase, so that view gets two calls from this one
    // batch.
    send({{1, TouchPhase::Moved, {12, 10}}, {2, TouchPhase::Ended, {20, 20}}, {3, TouchPhase::Moved, {300, 10}}});
    send({{1, TouchPhase::Cancelled, {12, 10}}, {3, TouchPhase::Ended, {300, 10}}});

    // Within a batch the calls go phase by phase, not in input order: both moves come before the
    // end in the second batch, and in the third the end of finger 3 comes before the cancelling of
    // finger 1, though that was listed first.
    EXPECT_EQ(*log_, (Log{"1 began 2", "2 began 1", "1 moved 1", "2 moved 1", "1 ended 1", "2 ended 1",
                          "1 cancelled 1"}))
        << "a finger keeps the view it came down on, even after moving over another";
}

TEST_F(TouchDispatchTest, RecognizersHearEachPhaseBeforeTheView)
{
    auto* target = view({{0, 0}, {320, 480}}, 1);
    target->addGestureRecognizer(std::make_shared<RecordingRecognizer>(log_));

    tap({100, 100});

    EXPECT_EQ(*log_, (Log{"recognizer began", "1 began 1", "recognizer ended", "1 ended 1"}));
}

TEST_F(TouchDispatchTest, TapCountGrowsForQuickTapsInOnePlace)
{
    std::vector<int> counts;
    class CountingView : public ui::View {
    public:
        CountingView(Rect frame, std::vector<int>& counts) : View(frame), counts_(counts) {}
        void touchesBegan(const ui::TouchSet& touches, const ui::Event&) override
        {
            counts_.push_back(touches.front()->tapCount());
        }

    private:
        std::vector<int>& counts_;
    };
    add(std::make_shared<CountingView>(Rect{{0, 0}, {320, 480}}, counts));

    // The pause runs from the last lift to the next touch down. A pause of 0.3 seconds still
    // counts on and 0.4 does not; a shift of (10, 5) is near enough and 40 points is not. A tap
    // that fails either test starts again at 1 in its new place, which is why the last row gives
    // 2.
    const struct {
        double pause;
        Point at;
        int count;
    } taps[] = {
        {1, {100, 100}, 1},   {0.3, {110, 105}, 2}, {0.3, {100, 100}, 3}, // quick and near: counting on
        {0.4, {100, 100}, 1},                                              // too late
        {0.1, {140, 100}, 1},                                              // too far
        {0.1, {140, 100}, 2},
    };
    std::vector<int> expected;
    for (const auto& t : taps) {
        wait(t.pause);
        tap(t.at);
        expected.push_back(t.count);
    }
    EXPECT_EQ(counts, expected);
}

TEST_F(TouchDispatchTest, ARecognizerThatBeginsCancelsTheViewsTouchesUnlessTold)
{
    // When the pan cancels, the first step still reaches the view as a move. The second step
    // begins the pan, so the view hears "cancelled" in place of that move and nothing of the third
    // step or the lift.
    const struct {
        bool cancels;
        Log heard;
    } cases[] = {
        {true, {"1 began 1", "1 moved 1", "1 cancelled 1"}},
        {false, {"1 began 1", "1 moved 1", "1 moved 1", "1 moved 1", "1 ended 1"}},
    };
    for (const auto& c : cases) {
        log_->clear();
        auto* target = view({{0, 0}, {320, 480}}, 1);
        auto pan = std::make_shared<ui::PanGestureRecognizer>();
        pan->setCancelsTouchesInView(c.cancels);
        target->addGestureRecognizer(pan);

        // 6, 12, 18 points: the pan begins on the second step.
        drag(1, {100, 100}, {118, 100}, 3);

        EXPECT_EQ(*log_, c.heard) << "cancels: " << c.cancels;
        // Otherwise the views of both rounds would lie on top of each other in the window.
        target->removeFromSuperview();
    }
}

TEST_F(TouchDispatchTest, CancelAllTellsViewsAndRecognizersOnce)
{
    auto* target = view({{0, 0}, {320, 480}}, 1);
    std::vector<ui::GestureState> states;
    auto pan =
        std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
    // With cancelling on, the pan would take finger 1 from the view as it began, and the view
    // could not be told of two cancelled touches below.
    pan->setCancelsTouchesInView(false);
    target->addGestureRecognizer(pan);
    drag(1, {100, 100}, {130, 100}, 3, false);
    // The first finger was left down by the drag, so two fingers now rest on the same view.
    down(2, {200, 200});

    window_->cancelTouches(clock_->now());
    up(1, {130, 100}); // too late: nothing is down any more

    EXPECT_EQ(log_->back(), "1 cancelled 2");
    // The callback saw the cancelled state in passing; by the time the call returns, the
    // recognizer itself has gone back to its starting state.
    EXPECT_EQ(states.back(), ui::GestureState::Cancelled);
    EXPECT_EQ(pan->state(), ui::GestureState::Possible) << "reset once its touches are gone";
    EXPECT_EQ(std::count(log_->begin(), log_->end(), "1 cancelled 2"), 1);
}

TEST_F(TouchDispatchTest, AViewRemovedWhileTouchedHearsNoMore)
{
    auto* parent = view({{0, 0}, {320, 480}}, 1);
    auto* child = view({{0, 0}, {100, 100}}, 2, parent, true);
    // Removal drops the parent's hold on the child. This reference keeps the child alive, so the
    // silence that follows is not simply that of a destroyed view.
    auto keep = child->shared_from_this();

    down(1, {50, 50});
    child->removeFromSuperview();
    move(1, {60, 50});
    up(1, {60, 50});

    // Neither the move nor the lift arrives, not even at the parent that the child had been
    // passing its touches to.
    EXPECT_EQ(*log_, (Log{"2 began 1", "1 began 1"}));
}

TEST_F(TouchDispatchTest, AFingerReportedDownTwiceEndsTheFirstTouchAsCancelled)
{
    view({{0, 0}, {320, 480}}, 1);

    down(1, {50, 50});
    down(1, {200, 200});
    up(1, {200, 200});

    EXPECT_EQ(*log_, (Log{"1 began 1", "1 cancelled 1", "1 began 1", "1 ended 1"}));
    // A touch still held by the window would add a cancelled entry here.
    window_->cancelTouches(clock_->now());
    EXPECT_EQ(log_->size(), 4u) << "nothing was left down";
}
