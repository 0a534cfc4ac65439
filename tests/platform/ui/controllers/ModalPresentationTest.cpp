/*
 * Presents navigation controllers over one another in a window, dismisses them again, and checks
 * appearance callbacks, the window's subviews and the links between controllers. The screens of a
 * test write into one shared log, so its order shows how the callbacks of the leaving and the
 * arriving screen interleave. Animated cases move time on with wait(), because the did-callbacks
 * come when the flip ends; unanimated ones are checked straight after the call. Tags on the root
 * views tell which screen the window holds at that moment.
 */
#include "tests/platform/ui/TouchTestFixture.h"
#include "tests/platform/ui/controllers/RecordingController.h"

#include "platform/ui/Control.h"
#include "platform/ui/controllers/ModalTransition.h"
#include "platform/ui/controllers/NavigationController.h"

using controllertest::RecordingController;
using ui::ModalTransition;
using ui::ModalTransitionStyle;
using ui::NavigationController;

namespace {

class ModalPresentationTest : public touchtest::TouchTestFixture {
protected:
    void SetUp() override
    {
        // The base fixture provides window_, so it is set up before views are added to it.
        TouchTestFixture::SetUp();
        main_ = std::make_shared<RecordingController>("main", log_);
        main_->tag = 1;
        mainNavigation_ = std::make_shared<NavigationController>(main_);
        window_->addSubview(mainNavigation_->view());
        // With a second subview behind it in the list, a presented view that was merely appended
        // would not turn up at index 0.
        window_->addSubview(std::make_shared<ui::View>(ui::Rect{{0, 0}, {10, 10}})); // stays in front
        // Whatever the main screen logged while coming into the window is dropped, so tests can
        // compare the whole log from their first call on.
        log_->clear();
    }

    void TearDown() override
    {
        // A flip that a test leaves running is ended before the base fixture goes, since the
        // transition is reached through a static call and not tied to one test's objects.
        ModalTransition::finishRunning();
        TouchTestFixture::TearDown();
    }

    // Puts a recording screen inside its own navigation controller. The tag has to be set before
    // the view is first asked for, because loadView copies it to the root view. Tests that call
    // the inner screen directly get it through the optional out pointer.
    std::shared_ptr<NavigationController> wrapped(const std::string& name, int tag,
                                                  std::shared_ptr<RecordingController>* screen = nullptr)
    {
        auto controller = std::make_shared<RecordingController>(name, log_);
        controller->tag = tag;
        if (screen)
            *screen = controller;
        auto navigation = std::make_shared<NavigationController>(controller);
        // Set on the outer controller, as that is the one handed to presentModalViewController.
        navigation->setModalTransitionStyle(ModalTransitionStyle::FlipHorizontal);
        return navigation;
    }

    // Identifies the views by address and order, so two equal results mean the very same views in
    // the same places. The pointers own nothing.
    std::vector<ui::View*> windowChildren() const
    {
        std::vector<ui::View*> children;
        for (const auto& child : window_->subviews())
            children.push_back(child.get());
        return children;
    }

    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<RecordingController> main_;
    std::shared_ptr<NavigationController> mainNavigation_;
};

using Log = std::vector<std::string>;

// Goes from main to editor to mail and back one step at a time.
TEST_F(ModalPresentationTest, NestedPresentationsAndDismissalsRestoreTheTreeAndTellEachScreenOnce)
{
    const auto before = windowChildren();
    std::shared_ptr<RecordingController> editor;
    auto editorNavigation = wrapped("editor", 2, &editor);

    mainNavigation_->presentModalViewController(editorNavigation, true);
    // The will-callbacks come within the call; both did-callbacks wait for the end of the flip.
    EXPECT_EQ(*log_, (Log{"main.willDisappear", "editor.willAppear"}));
    wait(ModalTransition::kFlipDuration + 0.05);
    EXPECT_EQ(*log_, (Log{"main.willDisappear", "editor.willAppear", "main.didDisappear", "editor.didAppear"}));
    // The covered screen's view is taken out of the window, not just overlaid.
    EXPECT_EQ(window_->viewWithTag(1), nullptr);
    EXPECT_NE(window_->viewWithTag(2), nullptr);
    EXPECT_EQ(windowChildren()[0], editorNavigation->view().get()) << "in the presenting screen's place";
    EXPECT_EQ(mainNavigation_->modalViewController(), editorNavigation);
    EXPECT_EQ(main_->modalViewController(), editorNavigation) << "a screen inside a navigation controller sees it too";
    // The inner editor reports the presenter although its navigation controller was the one
    // presented.
    EXPECT_EQ(editor->presentingViewController(), mainNavigation_.get());

    // The presented screen presents another; presenting from the main screen goes over the top one too.
    auto mail = wrapped("mail", 3);
    main_->presentModalViewController(mail, false);
    // The request was made on main, yet mail hangs on the topmost presented controller, which
    // keeps the chain a single line.
    EXPECT_EQ(editorNavigation->modalViewController(), mail);
    EXPECT_NE(window_->viewWithTag(3), nullptr);
    EXPECT_EQ(window_->viewWithTag(2), nullptr);

    log_->clear();
    mail->dismissModalViewControllerAnimated(true); // no screen over it: it goes itself
    wait(ModalTransition::kFlipDuration + 0.05);
    // On the way back the returning screen hears willAppear before the leaving one hears
    // willDisappear, the reverse of presenting.
    EXPECT_EQ(*log_, (Log{"editor.willAppear", "mail.willDisappear", "mail.didDisappear", "editor.didAppear"}));
    EXPECT_NE(window_->viewWithTag(2), nullptr);
    EXPECT_EQ(window_->viewWithTag(3), nullptr);

    log_->clear();
    editor->dismissModalViewControllerAnimated(true);
    wait(ModalTransition::kFlipDuration + 0.05);
    EXPECT_EQ(*log_, (Log{"main.willAppear", "editor.willDisappear", "editor.didDisappear", "main.didAppear"}));
    EXPECT_EQ(windowChildren(), before);
    EXPECT_EQ(mainNavigation_->modalViewController(), nullptr);
    EXPECT_EQ(editor->presentingViewController(), nullptr);
}

// With main, about and mail stacked, dismissing from main removes both upper screens. Just the
// visible mail and the returning main get callbacks; about was already covered and hears nothing,
// but its own modal link is cleared too.
TEST_F(ModalPresentationTest, DismissingAScreenTakesTheScreensOverItAlongAtOnce)
{
    const auto before = windowChildren();
    std::shared_ptr<RecordingController> about;
    auto aboutNavigation = wrapped("about", 2, &about);
    mainNavigation_->presentModalViewController(aboutNavigation, false);
    aboutNavigation->presentModalViewController(wrapped("mail", 3), false);
    log_->clear();

    mainNavigation_->dismissModalViewControllerAnimated(false);

    EXPECT_EQ(*log_, (Log{"main.willAppear", "mail.willDisappear", "mail.didDisappear", "main.didAppear"}));
    EXPECT_EQ(windowChildren(), before);
    EXPECT_EQ(aboutNavigation->modalViewController(), nullptr);
}

// Looks at the flip at a quarter, three quarters and five quarters of its duration: before the
// halfway swap, after it, and once it is over.
TEST_F(ModalPresentationTest, TheFlipTurnsTheLeavingScreenEdgeOnThenTheArrivingOneBackAndTakesNoFingersMeanwhile)
{
    auto picker = wrapped("picker", 2);
    auto leaving = mainNavigation_->view();
    auto arriving = picker->view();
    int taps = 0;
    auto button = std::make_shared<ui::Control>(ui::Rect{{100, 200}, {100, 100}});
    button->addTarget(this, [&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    arriving->addSubview(button);

    mainNavigation_->presentModalViewController(picker, true);
    wait(ModalTransition::kFlipDuration / 4);
    // transform.a is the horizontal scale, which shrinks from 1 as the view turns; presentation()
    // gives the value in mid-animation.
    EXPECT_LT(leaving->presentation().transform.a, 0.9f);
    EXPECT_FALSE(leaving->isHidden());
    wait(ModalTransition::kFlipDuration / 2);
    EXPECT_TRUE(leaving->isHidden()) << "edge-on, the arriving screen turns in";
    EXPECT_FALSE(arriving->isHidden());
    EXPECT_LT(arriving->presentation().transform.a, 0.9f);
    // The button spans x 100 to 200 and y 200 to 300, so this hits its middle. The same tap counts
    // once the flip is over.
    tap({150, 250});
    EXPECT_EQ(taps, 0);

    wait(ModalTransition::kFlipDuration / 2);
    EXPECT_EQ(arriving->transform(), ui::Transform::identity());
    EXPECT_EQ(leaving->superview(), nullptr);
    EXPECT_FALSE(leaving->isHidden()) << "back as it was for its return";
    tap({150, 250});
    EXPECT_EQ(taps, 1);
}

// The dismissal comes 0.1 seconds into the flip. The four presenting callbacks must be complete
// before the two of the dismissal, without further waiting.
TEST_F(ModalPresentationTest, ADismissalDuringThePresentingFlipFinishesThatFirst)
{
    const auto before = windowChildren();
    auto preview = wrapped("preview", 2);
    mainNavigation_->presentModalViewController(preview, true);
    wait(0.1);
    preview->dismissModalViewControllerAnimated(true);
    EXPECT_EQ(*log_, (Log{"main.willDisappear", "preview.willAppear", "main.didDisappear", "preview.didAppear",
                          "main.willAppear", "preview.willDisappear"}));

    wait(ModalTransition::kFlipDuration + 0.05);
    // Six entries from before plus the two did-callbacks of the dismissal, so none came twice.
    EXPECT_EQ(log_->size(), 8u);
    EXPECT_EQ(windowChildren(), before);
    EXPECT_EQ(mainNavigation_->view()->transform(), ui::Transform::identity());
    // Two transitions ran back to back; were input blocked once more often than released, the
    // application would stay deaf to touches.
    EXPECT_FALSE(ui::Application::shared().isIgnoringInteractionEvents());
}

TEST_F(ModalPresentationTest, APresenterLetGoDuringTheFlipOrAfterItLeavesThePresentedScreenWhole)
{
    std::shared_ptr<RecordingController> editor;
    auto editorNavigation = wrapped("editor", 2, &editor);
    mainNavigation_->presentModalViewController(editorNavigation, true);
    wait(0.1);
    window_->subviews().front()->removeFromSuperview(); // whatever the window still shows of the main screen
    // Together with the removal above, this gives up the test's own hold on the presenter while
    // the flip still runs.
    main_.reset();
    mainNavigation_.reset();
    wait(ModalTransition::kFlipDuration);

    // The flip reaches its end without the presenter.
    EXPECT_EQ(log_->back(), "editor.didAppear");
    EXPECT_EQ(editor->presentingViewController(), nullptr);
    editor->dismissModalViewControllerAnimated(true); // nobody to go back to: nothing happens
    EXPECT_NE(window_->viewWithTag(2), nullptr);
}

// The presenter's view was not put in a window, so there is nothing to return to: the sheet goes
// at once despite the animated flag, and the log holds no entry from the presenter.
TEST_F(ModalPresentationTest, AScreenPresentedFromOneOnNoScreenGoesWithoutBringingThatOneOn)
{
    const auto before = windowChildren();
    auto offscreen = std::make_shared<RecordingController>("offscreen", log_);
    offscreen->tag = 5;
    auto sheet = wrapped("sheet", 2);
    offscreen->presentModalViewController(sheet, false);
    EXPECT_NE(window_->viewWithTag(2), nullptr) << "shown in the key window";

    log_->clear();
    sheet->dismissModalViewControllerAnimated(true);
    EXPECT_EQ(windowChildren(), before);
    EXPECT_EQ(window_->viewWithTag(5), nullptr);
    EXPECT_EQ(*log_, (Log{"sheet.willDisappear", "sheet.didDisappear"}));
}

} // namespace
