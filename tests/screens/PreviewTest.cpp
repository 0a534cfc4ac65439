/*
 * Tests the preview that shows the workbench under a mask with the time and date, as a lock screen
 * would. The fixture builds a small main screen, and opening the preview moves the workbench view
 * out of it. A touch then ends the preview, which tells its delegate and turns away. Tests wait a
 * little longer than the flip before they look at the settled state.
 */
#include "screens/PreviewViewController.h"

#include "platform/base/Bundle.h"
#include "platform/base/DateFormatter.h"
#include "platform/media/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/ModalTransition.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/platform/ui/TouchTestFixture.h"

#include <unicode/locid.h>

#include <chrono>
#include <regex>

namespace {

// Counts the calls, since the preview must report its end exactly once even when several fingers
// touch it.
class CountingDelegate : public PreviewViewControllerDelegate {
public:
    void didFinishPreview() override { ++finished; }
    int finished = 0;
};

// Formats the current time in English, as the labels are expected to read, so it serves as their
// reference.
std::string nowFormatted(const char* pattern)
{
    base::DateFormatter formatter;
    formatter.setLocale("en_US");
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(std::chrono::system_clock::now());
}

// A main screen in a window with a workbench view holding a button, and a preview opened over it
// the way the main screen opens it.
class PreviewTest : public touchtest::TouchTestFixture {
protected:
    void SetUp() override
    {
        TouchTestFixture::SetUp();
        ui::Screen::setMainScreen(ui::Screen::phone());
        base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
        // Pictures cached under their names could come from an earlier resource path, so the cache
        // is emptied once the path is set.
        media::Image::purgeNamedImages();
        main_ = std::make_shared<ui::ViewController>();
        mainNavigation_ = std::make_shared<ui::NavigationController>(main_);
        window_->addSubview(mainNavigation_->view());

        workbench_ = std::make_shared<ui::View>(main_->view()->bounds());
        // The tag lets a test look for the workbench under the main screen and see that it has
        // gone.
        workbench_->setTag(-1);
        // The button fills the phone's 320 by 480 screen, so a touch that got through anywhere
        // would be counted.
        auto button = std::make_shared<ui::Control>(ui::Rect{{0, 0}, {320, 480}});
        button->addTarget(this, [this](ui::Control&) { ++workbenchTaps_; }, ui::ControlEventTouchUpInside);
        workbench_->addSubview(button);
        main_->view()->addSubview(workbench_);
    }

    void TearDown() override
    {
        // Ends a flip that is still running before the window and the views it uses are taken
        // down.
        ui::ModalTransition::finishRunning();
        TouchTestFixture::TearDown();
    }

    void openPreview()
    {
        preview_ = std::make_shared<PreviewViewController>();
        preview_->setDelegate(&delegate_);
        // Handed over before the preview's view is first used, so the view can be built around the
        // workbench.
        preview_->setWorkbench(workbench_);
        auto navigation = std::make_shared<ui::NavigationController>(preview_);
        navigation->setNavigationBarHidden(true, false);
        navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
        mainNavigation_->presentModalViewController(navigation, true);
        // The extra tenth of a second makes sure that the flip is over.
        wait(ui::ModalTransition::kFlipDuration + 0.1);
    }

    std::shared_ptr<ui::ViewController> main_;
    std::shared_ptr<ui::NavigationController> mainNavigation_;
    std::shared_ptr<ui::View> workbench_;
    std::shared_ptr<PreviewViewController> preview_;
    CountingDelegate delegate_;
    int workbenchTaps_ = 0;
};

} // namespace

TEST_F(PreviewTest, TheWorkbenchLiesUnderTheMaskTheTimeAndTheDateOfTheOpening)
{
    // The minute or the day may change while the preview opens, so the texts are taken before and
    // after, and a label may match either one.
    std::string timeBefore = nowFormatted("h:mm"), dateBefore = nowFormatted("eeee, MMMM d");
    openPreview();
    std::string timeAfter = nowFormatted("h:mm"), dateAfter = nowFormatted("eeee, MMMM d");

    ui::View& root = *preview_->view();
    // From back to front these are the workbench, the container of the mask, the time and the
    // date; the other tests rely on this order too.
    ASSERT_EQ(root.subviews().size(), 4u);
    EXPECT_EQ(root.subviews()[0], workbench_) << "taken out of the main screen";
    EXPECT_EQ(main_->view()->viewWithTag(-1), nullptr);

    ui::View& container = *root.subviews()[1];
    EXPECT_EQ(container.frame(), root.bounds());
    ASSERT_EQ(container.subviews().size(), 1u);
    auto* mask = dynamic_cast<ui::ImageView*>(container.subviews()[0].get());
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(mask->image());
    // The mask is shown at its picture's own size, not stretched, so the check after this one
    // depends on the picture in the bundle.
    EXPECT_EQ(mask->frame(), (ui::Rect{{0, 0}, {mask->image()->width(), mask->image()->height()}}));
    EXPECT_EQ(mask->frame().size, root.bounds().size) << "the build's mask covers the phone screen";

    auto* time = dynamic_cast<ui::Label*>(root.subviews()[2].get());
    auto* date = dynamic_cast<ui::Label*>(root.subviews()[3].get());
    ASSERT_TRUE(time && date);
    EXPECT_TRUE(time->text() == timeBefore || time->text() == timeAfter) << time->text();
    EXPECT_EQ(time->frame(), (ui::Rect{{0, 20}, {320, 76}}));
    EXPECT_EQ(time->font().pointSize(), 60);
    EXPECT_TRUE(date->text() == dateBefore || date->text() == dateAfter) << date->text();
    EXPECT_EQ(date->frame(), (ui::Rect{{0, 87}, {320, 20}}));
    EXPECT_EQ(date->font().pointSize(), 16);
    EXPECT_EQ(date->textColor(), ui::Color::white());
    EXPECT_EQ(date->textAlignment(), ui::TextAlignment::Center);
}

TEST_F(PreviewTest, AnyTouchEndsItOnceAndNeverReachesTheWorkbench)
{
    openPreview();
    down(1, {160, 50}); // over the time label
    // The second finger lands while the first is still down, so an end reported for each finger
    // would be counted twice.
    down(2, {160, 300}); // a second finger over the workbench's button
    up(1, {160, 50});
    up(2, {160, 300});
    EXPECT_EQ(delegate_.finished, 1);
    EXPECT_EQ(workbenchTaps_, 0);

    wait(ui::ModalTransition::kFlipDuration + 0.1);
    // The delegate here does nothing but count, so the preview must have closed itself.
    EXPECT_EQ(main_->modalViewController(), nullptr);
    EXPECT_EQ(preview_->view()->window(), nullptr) << "closed";
    EXPECT_EQ(delegate_.finished, 1);
}

// The main screen takes the photo out of the workbench as soon as it is told; the preview still
// turning away shows a picture of the whole composition instead of what is left.
TEST_F(PreviewTest, WhileItTurnsAwayAPictureOfTheCompositionStandsInForTheWorkbench)
{
    openPreview();
    ui::View& root = *preview_->view();
    // Counted before the touch, because the picture has to take the workbench's place and not be
    // added as another layer.
    const std::size_t layers = root.subviews().size();
    down(1, {160, 300});
    up(1, {160, 300});
    ASSERT_EQ(delegate_.finished, 1);
    // This comes right after the touch, while the flip is still under way, so the picture must
    // already have been taken by the time the delegate is told.
    workbench_->subviews().front()->removeFromSuperview(); // as the main screen takes the photo

    ASSERT_EQ(root.subviews().size(), layers);
    EXPECT_EQ(workbench_->superview(), nullptr);
    // The front of the list is the lowest layer, where the workbench lay.
    auto* standIn = dynamic_cast<ui::ImageView*>(root.subviews().front().get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->frame(), workbench_->frame());
    ASSERT_TRUE(standIn->image());
    EXPECT_EQ((ui::Size{standIn->image()->width(), standIn->image()->height()}), workbench_->bounds().size);
    wait(ui::ModalTransition::kFlipDuration + 0.1);
    EXPECT_EQ(main_->modalViewController(), nullptr);
}

// The lock screen's clock is English whatever the system's language.
TEST_F(PreviewTest, UnderAnotherLanguageTheDateStillReadsInEnglish)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU's default locale holds for the whole process, so it is kept here and put back once the
    // text has been read.
    const icu::Locale system = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    openPreview();
    auto* date = dynamic_cast<ui::Label*>(preview_->view()->subviews().at(3).get());
    // Without a label the text stays empty, which the pattern below rejects.
    std::string text = date ? date->text() : "";
    icu::Locale::setDefault(system, status);

    // The day must have no leading zero, as in "Monday, March 4". German names would not match.
    EXPECT_TRUE(std::regex_match(text, std::regex("(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day, "
                                                  "(January|February|March|April|May|June|July|August|"
                                                  "September|October|November|December) [1-9][0-9]?")))
        << text;
}
