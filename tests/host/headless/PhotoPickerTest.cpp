// The photo picker in-process on the headless host: answered by the queued picker answers, the
// way a scenario's pick-photo lines answer it.

#include "platform/base/Bundle.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/host/headless/ScenarioRunner.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "tests/host/FileOpeningDelegate.h"
#include "tests/host/PickerPresenter.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using media::PhotoPickerAnswers;
namespace fs = std::filesystem;

// Drives the photo picker through a headless session and checks who hears an answer, when it is
// taken and what stays queued. Answers come from the process-wide queue, from pick-photo and drop
// lines run as scenario text, or from taps on the picker's own buttons. The presenter and the
// application delegate write down what they are told in their heard lists, which the tests
// compare. Animations and deliveries move on the session's clock, so most steps are followed by a
// wait before the result is read.
class PhotoPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bar measures its title in the bundle's fonts.
        savedBundle_ = base::Bundle::mainBundle().resourcePath();
        base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
        // The screen is chosen before the launch and before the window, which takes its size from
        // the main screen's bounds.
        ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
        session_ = std::make_unique<host::HeadlessSession>();
        session_->launch(application_);
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window_->setRootView(presenter_->view());
        window_->makeKeyAndVisible();
        synthesizer_ = std::make_unique<host::EventSynthesizer>(session_->clock());
        runner_ = std::make_unique<host::ScenarioRunner>(*synthesizer_);
        // The name holds a space on purpose: pick-photo and drop lines must take the rest of the
        // line as one unquoted path.
        photo_ = folder_.path() + "/beach photo.jpg";
        testsupport::writeFile(photo_, testsupport::jpegBytes(64, 48));
        notes_ = folder_.path() + "/notes.txt";
        testsupport::writeFile(notes_, "not a picture");
    }

    void TearDown() override
    {
        // The runner was built on the synthesizer and the synthesizer on the session's clock, so
        // they are released in that order, with the session last.
        runner_.reset();
        synthesizer_.reset();
        window_.reset();
        presenter_.reset();
        session_.reset();
        base::Bundle::mainBundle().setResourcePath(savedBundle_);
    }

    // Waits one second on the session's clock, so the picker has appeared and an answer queued
    // earlier has been taken. The picker returned may therefore already be answered and dismissed.
    std::shared_ptr<media::ImagePickerController> present()
    {
        auto picker = presenter_->presentPicker();
        synthesizer_->wait(1);
        return picker;
    }

    // Fails the test on a parse error as well as on a failed step, but lets it go on, since the
    // expectation is not fatal.
    void run(const std::string& text) { EXPECT_EQ(runFailure(text), ""); }
    // Why the script failed; empty when it ran.
    std::string runFailure(const std::string& text)
    {
        host::ScenarioFailure failure;
        auto script = host::ScenarioScript::parse(text, &failure);
        // The prefix tells a script that never started from one whose step failed, which gives its
        // bare reason below.
        if (!script)
            return "cannot parse: " + failure.message();
        auto failed = runner_->run(*script);
        return failed ? failed->reason : "";
    }

    bool shows(const std::string& text) const { return synthesizer_->findVisibleView(text) != nullptr; }
    // What the presenter notes for an accepted photo: the full path, then the pixel size of the
    // JPEG written in SetUp.
    std::string picked() const { return "picked " + photo_ + " 64x48"; }

    testsupport::TemporaryFolder folder_;
    std::string savedBundle_;
    std::unique_ptr<host::HeadlessSession> session_;
    std::shared_ptr<hosttest::FileOpeningDelegate> application_ = std::make_shared<hosttest::FileOpeningDelegate>();
    std::shared_ptr<hosttest::PickerPresenter> presenter_ = std::make_shared<hosttest::PickerPresenter>();
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<host::EventSynthesizer> synthesizer_;
    std::unique_ptr<host::ScenarioRunner> runner_;
    std::string photo_;
    std::string notes_;
};

TEST_F(PhotoPickerTest, AnAnswerQueuedBeforehandAnswersThePickerAsItAppears)
{
    PhotoPickerAnswers::enqueue({false, photo_});
    auto picker = present();
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    EXPECT_FALSE(picker->isAwaitingAnswer());
    EXPECT_FALSE(presenter_->modalViewController()) << "the presenter dismissed it";
    EXPECT_FALSE(shows("Photos"));

    // The first field marks a cancel, so the path stays empty and the presenter notes "cancelled".
    PhotoPickerAnswers::enqueue({true, {}});
    present();
    EXPECT_EQ(presenter_->heard, (std::vector<std::string>{picked(), "cancelled"}));
}

TEST_F(PhotoPickerTest, WithNothingQueuedItWaitsForALaterPickPhotoLine)
{
    auto picker = present();
    EXPECT_TRUE(picker->isAwaitingAnswer());
    EXPECT_TRUE(shows("Photos"));
    EXPECT_TRUE(shows("Drop a picture here"));
    EXPECT_TRUE(shows("Choose from Pictures..."));
    EXPECT_TRUE(presenter_->heard.empty());

    // The picker is already open, so the pick-photo line reaches it without a tap on its button.
    run("wait 2\npick-photo " + photo_ + "\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    EXPECT_FALSE(presenter_->modalViewController());
}

TEST_F(PhotoPickerTest, AFileThatCannotBeTakenKeepsThePickerOpenAndSaysWhy)
{
    // An HEIF header: a picture, in a format no decoder here reads.
    const std::string heif = folder_.path() + "/phone photo.heic";
    // The length is given because the literal contains zero bytes, at which a plain conversion
    // would stop: 4 + 8 + 4 + 8 = 24. It is split after \x18 because the f of ftyp would otherwise
    // be read as another hex digit.
    testsupport::writeFile(heif, std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + std::string(200, '\0'));
    // Answers are taken in the order they were queued, so the checking loop below must walk this
    // same list. The messages show just the last part of the path, and a folder is refused like an
    // unreadable file.
    const std::pair<std::string, std::string> refused[] = {
        {notes_, "notes.txt is not a picture."},
        {folder_.path() + "/gone.jpg", "gone.jpg cannot be read."},
        {folder_.path(), fs::path(folder_.path()).filename().string() + " cannot be read."},
        {heif, "phone photo.heic is in a picture format that cannot be opened here."},
    };
    for (const auto& item : refused)
        PhotoPickerAnswers::enqueue({false, item.first});
    PhotoPickerAnswers::enqueue({false, photo_});

    // One answer each time: the first as it appears, its button takes the next.
    auto picker = present();
    for (const auto& [path, message] : refused) {
        SCOPED_TRACE(path);
        // present() has already used up the first entry, notes_. A tap for it would take the next
        // answer too, and the message would be the one for gone.jpg.
        if (path != notes_)
            run("tap-text Choose from Pictures...\nwait 1");
        EXPECT_TRUE(presenter_->heard.empty());
        EXPECT_TRUE(picker->isAwaitingAnswer());
        EXPECT_EQ(picker->message(), message);
        EXPECT_TRUE(shows(message));
    }
    // The four refusals are spent, so this tap takes the fifth answer, the good photo. A refusal
    // must not have closed the picker or ended its wait.
    run("tap-text Choose from Pictures...\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
}

TEST_F(PhotoPickerTest, CancelCancelsAndLaterAnswersWaitForTheNextPicker)
{
    present();
    run("tap-text Cancel\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(presenter_->modalViewController());

    // With no picker open the line still succeeds and leaves its answer in the queue, where the
    // next present() finds it.
    run("pick-photo " + photo_);
    EXPECT_TRUE(PhotoPickerAnswers::hasPending()) << "no picker is open to take it";
    present();
    EXPECT_EQ(presenter_->heard, (std::vector<std::string>{"cancelled", picked()}));
}

TEST_F(PhotoPickerTest, OneAnswerAPickerAndNoneToAClearedDelegate)
{
    auto picker = present();
    // An open picker takes an answer during the enqueue call itself: the list is checked below
    // without any wait.
    PhotoPickerAnswers::enqueue({false, photo_});
    PhotoPickerAnswers::enqueue({true, {}});
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    EXPECT_TRUE(PhotoPickerAnswers::hasPending()) << "the second answer is left for the next picker";
    // Once answered, the picker turns down a further file and ignores a cancel, so the presenter
    // still has one entry.
    EXPECT_FALSE(picker->finishWithFile(photo_));
    picker->cancel();
    EXPECT_EQ(presenter_->heard.size(), 1u);
    synthesizer_->wait(1);
    // Drops the leftover cancel, which the next picker would otherwise take as it appears.
    PhotoPickerAnswers::clear();

    // Nobody would hear an answer, nor dismiss the picker: it leaves the answers queued.
    auto quiet = present();
    // The delegate is removed while nothing is queued, so the picker is still unanswered when the
    // photo arrives.
    quiet->setDelegate(nullptr);
    PhotoPickerAnswers::enqueue({false, photo_});
    run("tap-text Choose from Pictures...\ntap-text Cancel\nwait 1");
    EXPECT_FALSE(quiet->isAwaitingAnswer());
    EXPECT_TRUE(PhotoPickerAnswers::hasPending());
    EXPECT_TRUE(shows("Photos")) << "still up";
    // Setting a delegate is enough to make the picker look at the queue again, with no wait or
    // tap. The presenter's list grows from one entry to two.
    quiet->setDelegate(presenter_.get());
    EXPECT_EQ(presenter_->heard, (std::vector<std::string>{picked(), picked()})) << "a delegate again: it takes the answer";
    EXPECT_FALSE(PhotoPickerAnswers::hasPending());
}

// Answers by putting a screen of its own over the picker, as a delegate asking about the photo
// may; the test dismisses that screen and then the picker.
struct CoveringDelegate : media::ImagePickerControllerDelegate {
    void imagePickerControllerDidFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                                            const media::PickedMediaInfo&) override
    {
        ++answers;
        // The picker presents this screen itself and is not dismissed, so it comes back into view
        // when the screen goes away.
        picker.presentModalViewController(std::make_shared<ui::ViewController>(), true);
    }
    void imagePickerControllerDidCancel(media::ImagePickerController&) override { ++answers; }
    int answers = 0;
};

TEST_F(PhotoPickerTest, AScreenPutOverTheAnsweredPickerDoesNotMakeItAskAgain)
{
    CoveringDelegate covering;
    PhotoPickerAnswers::enqueue({false, photo_});
    PhotoPickerAnswers::enqueue({false, photo_});
    // present() is not used here because its wait would let the presenter hear the first answer
    // before the delegate is swapped.
    auto picker = presenter_->presentPicker();
    picker->setDelegate(&covering);
    synthesizer_->wait(1);
    ASSERT_EQ(covering.answers, 1);
    ASSERT_TRUE(picker->modalViewController());

    // Takes down the covering screen and leaves the picker up. Reappearing this way must not count
    // as a new presentation.
    picker->dismissModalViewControllerAnimated(true);
    synthesizer_->wait(1);
    EXPECT_TRUE(shows("Photos")) << "the picker is back";
    EXPECT_EQ(covering.answers, 1);
    EXPECT_TRUE(PhotoPickerAnswers::hasPending()) << "the second answer is left for the next presentation";
    run("tap-text Choose from Pictures...\nwait 1");
    EXPECT_EQ(covering.answers, 1);

    // Here the presenter dismisses the picker itself. Presenting the same object again starts a
    // new round, which takes the second answer and brings the count to 2.
    presenter_->dismissModalViewControllerAnimated(true);
    synthesizer_->wait(1);
    presenter_->presentModalViewController(picker, true);
    synthesizer_->wait(1);
    EXPECT_EQ(covering.answers, 2) << "presented again, it answers again";
    EXPECT_FALSE(PhotoPickerAnswers::hasPending());
}

// `drop` goes the way a file dropped on the desktop window goes.
TEST_F(PhotoPickerTest, ADroppedPictureAnswersAWaitingPickerAndAnythingElseGoesToTheApplication)
{
    present();
    // The waiting picker does not take a text file, so the application is asked whether it can
    // open it. It says no, so just the "can" entry is noted and the step fails with this reason.
    EXPECT_EQ(runFailure("drop " + notes_), "nothing took " + notes_ + ": no picker waits for it and the application declined it");
    EXPECT_EQ(application_->heard, (std::vector<std::string>{"can " + notes_}));
    run("drop " + photo_ + "\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    EXPECT_EQ(application_->heard.size(), 1u) << "the picker took it without asking the application";
    EXPECT_FALSE(presenter_->modalViewController());

    application_->heard.clear();
    // From here the application accepts files, so a drop it is offered leaves a "can" entry
    // followed by an "open" entry.
    application_->opens = true;
    run("drop " + photo_);
    EXPECT_EQ(application_->heard, (std::vector<std::string>{"can " + photo_, "open " + photo_})) << "no picker waits";
    EXPECT_EQ(presenter_->heard.size(), 1u);
    present();
    application_->heard.clear();
    run("drop " + notes_);
    EXPECT_EQ(application_->heard, (std::vector<std::string>{"can " + notes_, "open " + notes_})) << "no picture";
    EXPECT_TRUE(presenter_->heard.size() == 1u && synthesizer_->findVisibleView("Photos")) << "the picker still waits";

    const std::string gone = folder_.path() + "/gone.jpg";
    EXPECT_EQ(runFailure("drop " + gone), "no file at " + gone);
    // A folder exists on disk but is reported in the same words as a missing path.
    EXPECT_EQ(runFailure("drop " + folder_.path()), "no file at " + folder_.path());
}

TEST_F(PhotoPickerTest, TheBarSitsRightBelowTheStatusBar)
{
    auto picker = present();
    const ui::View* title = synthesizer_->findVisibleView("Photos");
    ASSERT_TRUE(title);
    // The title's direct parent is taken to be the bar, which the height and width checks below
    // confirm.
    const ui::View* bar = title->superview();
    ASSERT_TRUE(bar);
    // With a null target the result can be compared with screen positions, as the window fills the
    // screen. The bar's top must equal the status bar's height exactly, leaving neither gap nor
    // overlap.
    const ui::Rect onScreen = bar->convertRectTo(bar->bounds(), nullptr);
    EXPECT_EQ(onScreen.minY(), ui::Screen::kStatusBarHeight);
    EXPECT_EQ(onScreen.height(), ui::NavigationBar::kHeight);
    EXPECT_EQ(onScreen.width(), ui::Screen::mainScreen().bounds().width());
    const ui::View* button = synthesizer_->findVisibleView("Choose from Pictures...");
    ASSERT_TRUE(button);
    // The content must start strictly below the bar's lower edge, or the bar would cover the
    // button.
    EXPECT_GT(button->convertRectTo(button->bounds(), nullptr).minY(), onScreen.maxY());
}

} // namespace
