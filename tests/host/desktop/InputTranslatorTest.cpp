/*
 * Feeds pointer, wheel, touchpad and touch screen input to the translator and checks the touches
 * that arrive at a recording key window. The fixture runs on the session's clock, which advance()
 * moves forward together with the run loop's timers, so delays are tested without waiting. Fingers
 * are numbered from 1 in the order they come down, whatever device they come from, and the
 * expected traces depend on that order.
 */
#include "platform/host/desktop/InputTranslator.h"

#include "platform/base/RunLoop.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/ui/Window.h"
#include "tests/host/desktop/RecordingWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using hosttest::RecordingWindow;
using hosttest::TouchRecorder;
using hosttest::trace;
using ui::TouchPhase;

const ui::Rect kScreenBounds{{0, 0}, {320, 480}};

class InputTranslatorTest : public ::testing::Test {
protected:
    void advance(double seconds) { base::RunLoop::main().advance(session_.clock(), seconds); }
    std::vector<TouchRecorder::Record>& records() { return screen_.recorder->records; }

    // Declared first, so it is set up before the window and the translator and is destroyed after
    // them.
    host::HeadlessSession session_;
    RecordingWindow screen_ = RecordingWindow::makeKey(kScreenBounds);
    host::InputTranslator input_;
};

// The repeated press and the move to the same place leave no record, and neither does a move with
// no button down. The next press is a new finger, number 2.
TEST_F(InputTranslatorTest, TheLeftButtonIsOneFingerAndADoubleClicksSecondPressIsDropped)
{
    input_.pointerPressed({10, 20});
    input_.pointerPressed({10, 20}); // the same click reported again as a double click
    input_.pointerMoved({30, 20});
    input_.pointerMoved({30, 20});
    input_.pointerReleased({30, 20});
    input_.pointerMoved({40, 20}); // no button down
    input_.pointerPressed({50, 60});
    EXPECT_EQ(trace(records()), "1 began 10,20; 1 moved 30,20; 1 ended 30,20; 2 began 50,60");
}

struct PinchCase {
    const char* name;
    std::function<void(host::InputTranslator&)> step;
    // Distance between the two fingers after the step; it is 100 when they come down.
    float span;
};

TEST_F(InputTranslatorTest, APinchIsTwoFingersSpreadingAboutThePointer)
{
    // A wheel notch multiplies the span by 1.1, so half a notch gives 100 times the root of 1.1,
    // or 104.8809. A touchpad change adds its fraction: 100 * (1 + 0.5) = 150. Spans stop at 10:
    // thirty notches down would give about 5.7, and closing by 0.95 would give 5.
    const PinchCase cases[] = {
        {"wheel notch up", [](auto& input) { input.wheelPinch({100, 200}, 1); }, 110},
        {"wheel notch down", [](auto& input) { input.wheelPinch({100, 200}, -1); }, 100 / 1.1f},
        {"half a notch", [](auto& input) { input.wheelPinch({100, 200}, 0.5); }, 104.8809f},
        {"wheel far down", [](auto& input) { input.wheelPinch({100, 200}, -30); }, 10},
        {"touchpad", [](auto& input) { input.gesturePinchChanged({100, 200}, 0.5); }, 150},
        {"touchpad closing", [](auto& input) { input.gesturePinchChanged({100, 200}, -0.95); }, 10},
    };
    for (const auto& pinch : cases) {
        SCOPED_TRACE(pinch.name);
        // A new translator for each case starts again at finger 1 with no pinch under way.
        host::InputTranslator input;
        records().clear();
        pinch.step(input);
        // Two fingers come down, then both move.
        ASSERT_EQ(records().size(), 4u) << trace(records());
        EXPECT_EQ(trace(records(), 0, 2), "1 began 50,200; 2 began 150,200");
        EXPECT_EQ(records()[2].phase, TouchPhase::Moved);
        EXPECT_NEAR(records()[3].location.x - records()[2].location.x, pinch.span, 1e-3);
        EXPECT_FLOAT_EQ((records()[2].location.x + records()[3].location.x) / 2, 100);
        input.cancelAll();
    }
}

TEST_F(InputTranslatorTest, AWheelPinchLiftsAQuarterSecondAfterTheLastNotch)
{
    input_.wheelPinch({100, 200}, 1);
    advance(0.2);
    // This notch restarts the quarter second, so the fingers are still down 0.4 s after the first
    // one. The span is now 100 * 1.1 * 1.1 = 121 about x = 120, hence 59.5 and 180.5.
    input_.wheelPinch({120, 200}, 1); // the pinch follows the pointer
    advance(0.2);
    EXPECT_TRUE(input_.hasFingersDown());
    advance(0.06);
    EXPECT_FALSE(input_.hasFingersDown());
    EXPECT_EQ(trace(records(), 4), "1 moved 59.5,200; 2 moved 180.5,200; 1 ended 59.5,200; 2 ended 180.5,200");
}

TEST_F(InputTranslatorTest, ATouchpadPinchLiftsAtTheGesturesEndOnly)
{
    input_.gesturePinchChanged({100, 200}, 0.5);
    advance(1);
    EXPECT_TRUE(input_.hasFingersDown());
    input_.gesturePinchEnded();
    // A second end finds no fingers down and adds nothing to the trace.
    input_.gesturePinchEnded();
    EXPECT_EQ(trace(records(), 4), "1 ended 25,200; 2 ended 175,200");
}

// The device's ids 7 and 0 become fingers 2 and 3, since the pointer has already used 1. A
// stationary point is not passed on, and a move of an id that is not down starts a new finger.
TEST_F(InputTranslatorTest, TouchScreenPointsPassThroughUnderFingersOfOurOwn)
{
    input_.pointerPressed({1, 1});
    input_.pointerReleased({1, 1});
    input_.screenTouches({{7, TouchPhase::Began, {10, 10}}, {0, TouchPhase::Began, {50, 50}}});
    input_.screenTouches({{7, TouchPhase::Moved, {12, 10}}, {0, TouchPhase::Stationary, {50, 50}}});
    input_.screenTouches({{7, TouchPhase::Ended, {12, 10}}});
    input_.screenTouches({{7, TouchPhase::Ended, {12, 10}}}); // already up
    input_.screenTouches({{7, TouchPhase::Moved, {14, 10}}}); // came down unseen
    EXPECT_EQ(trace(records(), 2),
              "2 began 10,10; 3 began 50,50; 2 moved 12,10; 2 ended 12,10; 4 began 14,10");
}

TEST_F(InputTranslatorTest, FingersStayWithTheWindowTheyCameDownOn)
{
    input_.pointerPressed({10, 10});
    // The alert becomes the key window while finger 1 is down; only the next press goes to it.
    auto alert = RecordingWindow::makeKey(kScreenBounds);
    input_.pointerMoved({20, 10});
    input_.pointerReleased({20, 10});
    input_.pointerPressed({30, 10});
    EXPECT_EQ(trace(records()), "1 began 10,10; 1 moved 20,10; 1 ended 20,10");
    EXPECT_EQ(trace(alert.recorder->records), "2 began 30,10");
}

TEST_F(InputTranslatorTest, CancellingLiftsEveryFingerSoTheNextPressCounts)
{
    input_.pointerPressed({10, 10});
    input_.wheelPinch({100, 200}, 1);
    input_.cancelAll();
    advance(1); // the wheel pinch's end has gone too
    input_.pointerPressed({30, 10});
    // The first five records are the press and the pinch's two begins and two moves. Nothing
    // follows the cancellations when the wheel's delay runs out.
    EXPECT_EQ(trace(records(), 5), "1 cancelled 10,10; 2 cancelled 45,200; 3 cancelled 155,200; 4 began 30,10");
}

} // namespace
