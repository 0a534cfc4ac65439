/*
 * Drives a demo application inside the test process with short script texts and checks what they
 * did to views, services and the clock. Each test hands lines to run(), which parses them and
 * gives the script to the runner; an empty result means that the script went through, and a
 * ScenarioFailure carries the line and reason that stopped it. The runner acts through a
 * synthesizer built on the session's clock, so seconds in scripts and assertions are readings of
 * that clock. Within a test, state carries over from one run() to the next: page, colours, clock
 * and log stay as the last script left them.
 */
#include "platform/host/headless/ScenarioRunner.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/services/MailComposer.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/host/demo/DemoDelegate.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using host::ScenarioFailure;

// Takes keyboard focus and remembers what reached it.
class KeyRecorder : public ui::View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override { ++deletions; }
    // Return and Escape arrive here, while backspace arrives as deleteBackward() and so never
    // enters the list.
    bool keyPressed(ui::Key key) override
    {
        keys.push_back(key);
        return true;
    }
    // Offers Ctrl+S only.
    bool handleKeyCommand(const ui::KeyCommand& command) override
    {
        // The comparison is with a lower-case s; a script's ctrl+S matches too, because the parser
        // lowers the letter. Refusing the rest lets the runner report ctrl+p as taken by nobody.
        if (command != ui::KeyCommand::withCommand(U's'))
            return false;
        ++saves;
        return true;
    }
    std::string typed;
    int deletions = 0;
    std::vector<ui::Key> keys;
    int saves = 0;
};

// The demo application made in-process on a double-density phone, with the runner over it.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    // The order matters: the screen is set before the demo launches on it, the synthesizer needs
    // the session's clock, and the runner needs the synthesizer.
    void SetUp() override
    {
        ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
        session_ = std::make_unique<host::HeadlessSession>();
        demo_ = std::make_shared<demo::DemoDelegate>();
        session_->launch(demo_);
        synthesizer_ = std::make_unique<host::EventSynthesizer>(session_->clock());
        runner_ = std::make_unique<host::ScenarioRunner>(*synthesizer_);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so that nothing outlives what it was built on.
        runner_.reset();
        synthesizer_.reset();
        session_.reset();
    }

    // Gives back an empty optional on success. A script that does not parse also fails the test on
    // the spot, so tests that expect a failure here must use lines that are well formed and fail
    // only when run.
    std::optional<ScenarioFailure> run(const std::string& text)
    {
        ScenarioFailure failure;
        auto script = host::ScenarioScript::parse(text, &failure);
        EXPECT_TRUE(script) << failure.message();
        return script ? runner_->run(*script) : failure;
    }

    // The tag must exist in the demo's window, since the result is dereferenced at once.
    ui::View& tagged(int tag) { return *demo_->window()->viewWithTag(tag); }
    ui::View& root() { return *demo_->window()->rootView(); }
    double now() const { return session_->clock().now(); }

    // The frame is in the parent's coordinates. Tests pass tag 0 for parents that no script line
    // looks up.
    std::shared_ptr<ui::View> addView(ui::View& parent, ui::Rect frame, int tag)
    {
        auto view = std::make_shared<ui::View>(frame);
        view->setTag(tag);
        parent.addSubview(view);
        return view;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    testsupport::LogCapture log_;
    std::unique_ptr<host::HeadlessSession> session_;
    std::shared_ptr<demo::DemoDelegate> demo_;
    std::unique_ptr<host::EventSynthesizer> synthesizer_;
    std::unique_ptr<host::ScenarioRunner> runner_;
};

TEST_F(ScenarioRunnerTest, TapTagTapsTheVisiblePartOfTheButton)
{
    auto before = tagged(demo::DemoDelegate::kButtonTag).backgroundColor();
    EXPECT_FALSE(run("tap-tag 2"));
    EXPECT_NE(tagged(demo::DemoDelegate::kButtonTag).backgroundColor(), before);
    EXPECT_TRUE(log_.contains("tapped"));

    // The button's colour toggles, so a second tap brings the first colour back. The wait keeps
    // the two taps a second apart.
    EXPECT_FALSE(run("wait 1\ntap-tag 2"));
    EXPECT_EQ(tagged(demo::DemoDelegate::kButtonTag).backgroundColor(), before);

    // The frame runs from x 280 to 400 on a screen 320 points wide. Its middle, at 340, is off
    // screen, so the tap must be aimed at the strip from 280 to 320 to change the colour.
    tagged(demo::DemoDelegate::kButtonTag).setFrame({{280, 450}, {120, 44}});
    EXPECT_FALSE(run("wait 1\ntap-tag 2"));
    EXPECT_NE(tagged(demo::DemoDelegate::kButtonTag).backgroundColor(), before) << "the part on screen is tapped";
}

TEST_F(ScenarioRunnerTest, DragTurnsThePageAndTheLabelSaysSoAtRest)
{
    // The finger travels 280 points to the left. The scroll view still has to settle afterwards,
    // hence wait-for-text rather than an immediate expect-text.
    EXPECT_FALSE(run("expect-text Page 1\ndrag 300 240 20 240\nwait-for-text Page 2\nexpect-tag 1 visible"));
    auto& pager = static_cast<ui::ScrollView&>(tagged(demo::DemoDelegate::kPagerTag));
    EXPECT_FLOAT_EQ(pager.contentOffset().x, 320);
    EXPECT_EQ(tagged(demo::DemoDelegate::kLabelTag).displayedText(), "Page 2");
    EXPECT_TRUE(log_.contains("page 2"));

    // 100 points in a full second is less than half of the 320-point page and too slow to count as
    // a flick, so page 2 stays.
    EXPECT_FALSE(run("drag 300 240 200 240 1\nwait 1\nexpect-text Page 2")) << "a slow short drag settles back";
}

TEST_F(ScenarioRunnerTest, DoubleTapAndPinchReachTheirRecognizers)
{
    EXPECT_FALSE(run("tap 160 200\nwait 1\ntap 160 200"));
    EXPECT_FALSE(log_.contains("double")) << "taps a second apart are no double tap";
    EXPECT_FALSE(run("double-tap 160 200"));
    EXPECT_TRUE(log_.contains("double"));

    // The view is centred on the point that the script pinches about: 60 + 100 = 160 and 140 + 100
    // = 240.
    auto pinched = addView(root(), {{60, 140}, {200, 200}}, 30);
    float lastScale = 0;
    int fingers = 0;
    pinched->addGestureRecognizer(std::make_shared<ui::PinchGestureRecognizer>([&](ui::GestureRecognizer& recognizer) {
        lastScale = static_cast<ui::PinchGestureRecognizer&>(recognizer).scale();
        // Keeps the highest count, so that a smaller one reported while the fingers lift cannot
        // hide that there were two.
        fingers = std::max(fingers, int(recognizer.numberOfTouches()));
    }));
    double start = now();
    EXPECT_FALSE(run("pinch 160 240 2"));
    EXPECT_NEAR(lastScale, 2, 0.01);
    EXPECT_EQ(fingers, 2);
    EXPECT_NEAR(now() - start, host::EventSynthesizer::kPinchSeconds, 0.01);
}

TEST_F(ScenarioRunnerTest, ExpectTagTellsVisibleFromHiddenAndAbsent)
{
    // The views below are each out of sight for a different reason: their own flag, a hidden
    // parent, a fully transparent parent, or a place outside the screen or on another page.
    addView(root(), {{10, 10}, {20, 20}}, 10)->setHidden(true);
    auto hiddenParent = addView(root(), {{10, 10}, {20, 20}}, 0);
    hiddenParent->setHidden(true);
    // Not hidden itself; only its parent is. The same goes for tag 12, whose parent has alpha 0.
    addView(*hiddenParent, {{0, 0}, {5, 5}}, 11);
    auto clearParent = addView(root(), {{10, 10}, {20, 20}}, 0);
    clearParent->setAlpha(0);
    addView(*clearParent, {{0, 0}, {5, 5}}, 12);
    addView(root(), {{330, 10}, {20, 20}}, 13);                           // right of the screen
    addView(*tagged(demo::DemoDelegate::kPagerTag).subviews()[1], {{10, 10}, {20, 20}}, 14); // on page 2
    // Spans x 300 to 340, of which 300 to 320 is on screen. Showing a part is enough to count as
    // visible.
    addView(root(), {{300, 470}, {40, 40}}, 15);                          // partly on screen
    // Taken out of the tree again, so it is absent rather than hidden.
    addView(root(), {{10, 10}, {20, 20}}, 16)->removeFromSuperview();

    EXPECT_FALSE(run("expect-tag 2 visible\n"
                     "expect-tag 10 hidden\nexpect-tag 11 hidden\nexpect-tag 12 hidden\nexpect-tag 13 hidden\n"
                     "expect-tag 14 hidden\nexpect-tag 15 visible\nexpect-tag 16 absent\nexpect-tag -19 absent"));
    // Tag 14 itself is unchanged; turning to page 2 is what brings it into view.
    EXPECT_FALSE(run("drag 300 240 20 240\nwait 1\nexpect-tag 14 visible"));

    auto failure = run("wait 0\nexpect-tag 2 hidden");
    ASSERT_TRUE(failure);
    // The message is made of the line number, the command as written and the reason. The checks
    // after this one look at the reason alone.
    EXPECT_EQ(failure->message(), "line 2: expect-tag 2 hidden: it is visible");
    failure = run("expect-tag 10 visible");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "it is hidden");
    failure = run("tap-tag 16");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no visible view has tag 16: it is absent");
}

TEST_F(ScenarioRunnerTest, AFailingLineStopsTheScriptAndSaysWhatIsShown)
{
    auto failure = run("wait 0.5\nexpect-text Page 9\ntap-tag 2");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "line 2: expect-text Page 9: visible texts: \"Page 1\", \"Tap me\"");
    EXPECT_FALSE(log_.contains("tapped"));

    failure = run("tap-text Page 9");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no visible view shows \"Page 9\"; visible texts: \"Page 1\", \"Tap me\"");

    EXPECT_FALSE(run("tap-text Tap me"));
    EXPECT_TRUE(log_.contains("tapped"));
}

TEST_F(ScenarioRunnerTest, WaitsMoveTheClockUntilTheViewShowsOrTimeIsUp)
{
    auto& label = static_cast<ui::Label&>(tagged(demo::DemoDelegate::kLabelTag));
    auto late = addView(root(), {{10, 10}, {20, 20}}, 20);
    late->setHidden(true);
    // Fires once, two seconds on, while the script's wait moves the clock. Both changes are made
    // in the same callback, so when the text shows, tag 20 shows too.
    auto timer = base::Timer::scheduledTimer(2, false, [&](base::Timer&) {
        label.setText("Later");
        late->setHidden(false);
    });

    double start = now();
    EXPECT_FALSE(run("wait-for-text Later"));
    EXPECT_GE(now() - start, 2);
    // The wait looks again after each kWaitStep, so it may notice the change up to one step late;
    // the small extra allows for rounding.
    EXPECT_LE(now() - start, 2 + host::EventSynthesizer::kWaitStep + 1e-6);
    // A limit of 0 still looks once, and the view is already showing.
    EXPECT_FALSE(run("wait-for-tag 20 0"));

    start = now();
    // The quotes end the text, so 0.5 can only be the time limit.
    auto failure = run("wait-for-text \"Never\" 0.5");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no visible view shows it after 0.5 s; visible texts: \"Later\", \"Tap me\"");
    // A wait that fails uses up its whole limit and no more.
    EXPECT_NEAR(now() - start, 0.5, 1e-6);
    failure = run("wait-for-tag 21 0.2");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "not visible after 0.2 s: it is absent");
}

TEST_F(ScenarioRunnerTest, TypedTextAndKeysReachTheFirstResponder)
{
    auto recorder = std::make_shared<KeyRecorder>(ui::Rect{{0, 0}, {10, 10}});
    root().addSubview(recorder);
    ASSERT_TRUE(recorder->becomeFirstResponder());
    EXPECT_FALSE(run("type hello world\nkey backspace\nkey return\nkey escape"));
    // The backspace takes no letter away here, because the recorder only counts deletions.
    EXPECT_EQ(recorder->typed, "hello world");
    EXPECT_EQ(recorder->deletions, 1);
    EXPECT_EQ(recorder->keys, (std::vector<ui::Key>{ui::Key::Return, ui::Key::Escape}));
}

TEST_F(ScenarioRunnerTest, AShortcutNobodyTakesFailsTheLine)
{
    auto recorder = std::make_shared<KeyRecorder>(ui::Rect{{0, 0}, {10, 10}});
    root().addSubview(recorder);
    ASSERT_TRUE(recorder->becomeFirstResponder());
    EXPECT_FALSE(run("key ctrl+s\nkey ctrl+S"));
    EXPECT_EQ(recorder->saves, 2);
    EXPECT_TRUE(recorder->typed.empty()) << "a shortcut is never text";
    // The failure on ctrl+p stops the script before ctrl+s is sent, so the count of saves stays at
    // 2 to the end of the test.
    auto failure = run("key ctrl+p\nkey ctrl+s");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 1);
    EXPECT_EQ(failure->reason, "no responder took ctrl+p");
    // Without focus the recorder is no longer asked, and the same ctrl+s that worked above now
    // fails.
    recorder->resignFirstResponder();
    failure = run("key ctrl+s");
    ASSERT_TRUE(failure) << "the demo's screen offers no shortcut";
    EXPECT_EQ(failure->reason, "no responder took ctrl+s");
    EXPECT_EQ(recorder->saves, 2);
}

// The desktop's own translation of Ctrl+wheel: two fingers 100 points apart about the point,
// spread 10% a notch, lifted once the wheel has rested kWheelPinchEndDelay.
TEST_F(ScenarioRunnerTest, WheelPinchesAboutThePointAndLiftsOnceTheWheelRests)
{
    // With the fingers 50 points to either side of 160 240, both land inside this view.
    auto pinched = addView(root(), {{60, 140}, {200, 200}}, 30);
    std::vector<float> scales;
    ui::GestureState last = ui::GestureState::Possible;
    pinched->addGestureRecognizer(std::make_shared<ui::PinchGestureRecognizer>([&](ui::GestureRecognizer& recognizer) {
        scales.push_back(static_cast<ui::PinchGestureRecognizer&>(recognizer).scale());
        last = recognizer.state();
    }));
    double start = now();
    EXPECT_FALSE(run("wheel 160 240 2.5"));
    ASSERT_FALSE(scales.empty());
    // Each notch multiplies the spread by 1.1 and fractions count: 1.1 to the power 2.5 is about
    // 1.269.
    EXPECT_NEAR(scales.back(), std::pow(1.1, 2.5), 1e-3);
    // The command returns only after the fingers have lifted, so the recognizer has already ended.
    EXPECT_EQ(last, ui::GestureState::Ended);
    EXPECT_NEAR(now() - start, 2 * host::EventSynthesizer::kMoveInterval + host::InputTranslator::kWheelPinchEndDelay,
                1e-6);

    scales.clear();
    EXPECT_FALSE(run("wheel 160 240 -1"));
    ASSERT_FALSE(scales.empty());
    // About 0.909. The scale starts from 1 again because the earlier pinch ended; carried on, it
    // would be about 1.154.
    EXPECT_NEAR(scales.back(), 1 / 1.1, 1e-3);
}

TEST_F(ScenarioRunnerTest, LifeCommandsMoveTheApplicationAndQuitEndsTheScript)
{
    auto& application = ui::Application::shared();
    int warnings = 0;
    application.addMemoryWarningObserver([&] { ++warnings; });

    EXPECT_FALSE(run("background"));
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
    EXPECT_FALSE(run("foreground\nmemory-warning"));
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
    EXPECT_EQ(warnings, 1);

    // The second line would fail if it ran, so an empty result shows that quit skips the rest
    // without an error.
    EXPECT_FALSE(run("quit\nexpect-tag 99 visible"));
    EXPECT_TRUE(runner_->didQuit());
    EXPECT_TRUE(application.hasTerminated());
}

TEST_F(ScenarioRunnerTest, PickPhotoQueuesTheAnswersInOrder)
{
    testsupport::TemporaryFolder folder;
    // The space in the name checks that the whole rest of the line is taken as the path, without
    // quotes.
    auto picture = folder.path() + "/a photo.jpg";
    testsupport::writeFile(picture, testsupport::jpegBytes(8, 8));

    EXPECT_FALSE(run("pick-photo cancel\npick-photo " + picture));
    EXPECT_EQ(media::PhotoPickerAnswers::takeNext(), (media::PhotoPickerAnswers::Answer{true, ""}));
    EXPECT_EQ(media::PhotoPickerAnswers::takeNext(), (media::PhotoPickerAnswers::Answer{false, picture}));
    // Both answers have been taken, so the queue is empty and the checks below start from nothing.
    EXPECT_FALSE(media::PhotoPickerAnswers::takeNext());

    auto failure = run("pick-photo " + folder.path() + "/missing.jpg");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no picture file at " + folder.path() + "/missing.jpg");
    // The name looks right but the bytes do not, so the refusal shows that the content is read and
    // not just the extension.
    testsupport::writeFile(folder.path() + "/notes.jpg", "not a picture");
    failure = run("pick-photo " + folder.path() + "/notes.jpg");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no picture in " + folder.path() + "/notes.jpg");
    EXPECT_FALSE(media::PhotoPickerAnswers::takeNext()) << "the picker is not answered with it";
    failure = run("screenshot " + folder.path() + "/no/such/folder/shot.png");
    ASSERT_TRUE(failure);
    // A search that may only match at position 0 tests for the beginning; the rest of the reason
    // is left open.
    EXPECT_EQ(failure->reason.rfind("cannot write ", 0), 0u) << failure->reason;
}

TEST_F(ScenarioRunnerTest, DeliversNotificationsAndSwitchesTheServices)
{
    // The first notification arrives while the application is active, the second in the
    // background. The log writes "-" where the payload has no alert text.
    EXPECT_FALSE(run("notify \"Fresh & new\"\nbackground\nnotify-payload {\"aps\": {\"badge\": 3}, \"id\": 7}\nforeground"));
    EXPECT_TRUE(log_.contains("notification: Fresh & new (active)"));
    EXPECT_TRUE(log_.contains("notification: - (not active)")) << "a payload without an alert arrives too";

    EXPECT_FALSE(run("mail-handler none\nnetwork unreachable"));
    EXPECT_FALSE(services::MailComposer::canSendMail());
    EXPECT_FALSE(services::NetworkReachability::isReachable());
    // The switches outlast the run that set them, so they have to be turned back explicitly.
    EXPECT_FALSE(run("mail-handler present\nnetwork reachable"));
    EXPECT_TRUE(services::MailComposer::canSendMail());
    EXPECT_TRUE(services::NetworkReachability::isReachable());

    auto failure = run("expect-link https://example.org/");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no link was opened");
    // Opened by the application directly and not by a script line; expect-link sees it all the
    // same.
    ui::Application::shared().openURL("https://example.org/a");
    EXPECT_FALSE(run("expect-link https://example.org/a"));
    failure = run("expect-mail Hello");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no mail was composed");
}

TEST(ScenarioScriptNotificationTest, RefusesAPayloadThatIsNoObject)
{
    // These are refused while parsing, before any runner exists: a list instead of an object, an
    // object cut short, a missing text and an unknown state.
    for (const char* line : {"notify-payload [1]", "notify-payload {\"aps\":", "notify", "network maybe"}) {
        host::ScenarioFailure failure;
        EXPECT_FALSE(host::ScenarioScript::parse(line, &failure)) << line;
        EXPECT_EQ(failure.line, 1) << line;
    }
}

} // namespace
