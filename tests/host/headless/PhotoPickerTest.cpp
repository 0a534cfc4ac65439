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
#include "tests/host/PickerPresenter.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using media::PhotoPickerAnswers;

struct QuietDelegate : ui::ApplicationDelegate {
    bool didFinishLaunching(ui::Application&) override { return true; }
};

class PhotoPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bar measures its title in the bundle's fonts.
        savedBundle_ = base::Bundle::mainBundle().resourcePath();
        base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
        ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
        session_ = std::make_unique<host::HeadlessSession>();
        session_->launch(std::make_shared<QuietDelegate>());
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window_->setRootView(presenter_->view());
        window_->makeKeyAndVisible();
        synthesizer_ = std::make_unique<host::EventSynthesizer>(session_->clock());
        runner_ = std::make_unique<host::ScenarioRunner>(*synthesizer_);
        photo_ = folder_.path() + "/beach photo.jpg";
        testsupport::writeFile(photo_, testsupport::jpegBytes(64, 48));
        notes_ = folder_.path() + "/notes.txt";
        testsupport::writeFile(notes_, "not a picture");
    }

    void TearDown() override
    {
        runner_.reset();
        synthesizer_.reset();
        window_.reset();
        presenter_.reset();
        session_.reset();
        base::Bundle::mainBundle().setResourcePath(savedBundle_);
    }

    std::shared_ptr<media::ImagePickerController> present()
    {
        auto picker = presenter_->presentPicker();
        synthesizer_->wait(1);
        return picker;
    }

    void run(const std::string& text)
    {
        host::ScenarioFailure failure;
        auto script = host::ScenarioScript::parse(text, &failure);
        ASSERT_TRUE(script) << failure.message();
        auto failed = runner_->run(*script);
        EXPECT_FALSE(failed) << failed->message();
    }

    bool shows(const std::string& text) const { return synthesizer_->findVisibleView(text) != nullptr; }
    std::string picked() const { return "picked " + photo_ + " 64x48"; }

    testsupport::TemporaryFolder folder_;
    std::string savedBundle_;
    std::unique_ptr<host::HeadlessSession> session_;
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

    run("wait 2\npick-photo " + photo_ + "\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    EXPECT_FALSE(presenter_->modalViewController());
}

TEST_F(PhotoPickerTest, AFileThatIsNoPictureKeepsThePickerOpenAndSaysSo)
{
    PhotoPickerAnswers::enqueue({false, notes_});
    PhotoPickerAnswers::enqueue({false, photo_});
    auto picker = present();
    EXPECT_TRUE(presenter_->heard.empty());
    EXPECT_TRUE(picker->isAwaitingAnswer());
    EXPECT_EQ(picker->message(), "notes.txt is not a picture.");
    EXPECT_TRUE(shows("notes.txt is not a picture."));

    // One answer each time: its button takes the next.
    run("tap-text Choose from Pictures...\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
}

TEST_F(PhotoPickerTest, CancelCancelsAndLaterAnswersWaitForTheNextPicker)
{
    present();
    run("tap-text Cancel\nwait 1");
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(presenter_->modalViewController());

    run("pick-photo " + photo_);
    EXPECT_TRUE(PhotoPickerAnswers::hasPending()) << "no picker is open to take it";
    present();
    EXPECT_EQ(presenter_->heard, (std::vector<std::string>{"cancelled", picked()}));
}

TEST_F(PhotoPickerTest, OneAnswerAPickerAndNoneToAClearedDelegate)
{
    auto picker = present();
    PhotoPickerAnswers::enqueue({false, photo_});
    PhotoPickerAnswers::enqueue({true, {}});
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    EXPECT_TRUE(PhotoPickerAnswers::hasPending()) << "the second answer is left for the next picker";
    EXPECT_FALSE(picker->finishWithFile(photo_));
    picker->cancel();
    EXPECT_EQ(presenter_->heard.size(), 1u);
    synthesizer_->wait(1);
    PhotoPickerAnswers::clear();

    auto quiet = present();
    quiet->setDelegate(nullptr);
    PhotoPickerAnswers::enqueue({false, photo_});
    EXPECT_EQ(presenter_->heard.size(), 1u);
    EXPECT_FALSE(quiet->isAwaitingAnswer()) << "answered, to nobody";
}

} // namespace
