// The note editor presented in a navigation controller on the headless host, in-process, and
// worked by taps and typing as a person would.

#include "platform/base/Bundle.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/media/Image.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "workbench/decorations/DecorationEditorViewController.h"
#include "workbench/decorations/DecorationEditorViewControllerDelegate.h"
#include "workbench/decorations/DecorationInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::Color;
using ui::Font;

// Drives the note editor from opening to Cancel or Save with synthesized taps and typing, and
// compares three things: the note record, the controls on screen and what the delegate heard.
// open() hands the editor a shared note, so a test's own pointer sees the editor's changes
// directly. The accessors for cells and controls look their views up again at every call, which
// keeps them right after a second open() or a table reload. Time moves through waits on the
// session's clock, so a check that depends on a finished transition has to come after one.
constexpr double kTransitionSeconds = 1;
// Position of the red swatch counted from the left, starting at 0; checkOn() takes the same index.
constexpr int kRed = 4;
// Segments 0, 1 and 2 stand for 13, 16 and 18 points, so this one sets 18.
constexpr int kBigSegment = 2;

struct QuietDelegate : ui::ApplicationDelegate {
    bool didFinishLaunching(ui::Application&) override { return true; }
};

// What the main screen would hear, and what the instance held at that moment.
struct SaveRecorder : DecorationEditorViewControllerDelegate {
    void didSaveDecoration(const std::shared_ptr<DecorationInstance>& instance) override
    {
        saved.push_back(instance);
        // The instance is shared and could still change after the call, so its text is copied
        // here. That lets a test tell a text stored before the delegate was told from one stored
        // later.
        textsWhenTold.push_back(instance->text());
    }
    std::vector<std::shared_ptr<DecorationInstance>> saved;
    std::vector<std::string> textsWhenTold;
};

// Black and MarkerFelt-Thin at 16 points match the first swatch and the middle segment, so a form
// opened on this note starts with both controls showing a choice.
std::shared_ptr<DecorationInstance> newNote()
{
    auto note = std::make_shared<DecorationInstance>();
    note->setInstanceID(-200);
    note->setType(1);
    note->setText("Double-tap to write your note");
    note->setTextColor(Color::black());
    note->setTextFont(Font::fontWithName("MarkerFelt-Thin", 16));
    return note;
}

class DecorationEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The build's bundle: its texts, fonts and the check-mark pictures.
        savedBundle_ = base::Bundle::mainBundle().resourcePath();
        base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
        // Pictures looked up by name may be cached from the previous bundle path; dropping them
        // makes the check marks load from the new one.
        media::Image::purgeNamedImages();
        ui::Screen::setMainScreen(ui::Screen::phone());
        session_ = std::make_unique<host::HeadlessSession>();
        session_->launch(std::make_shared<QuietDelegate>());
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window_->setRootView(presenter_->view());
        window_->makeKeyAndVisible();
        // The synthesizer runs on the session's clock, so it is made after the session and
        // released before it in TearDown().
        person_ = std::make_unique<host::EventSynthesizer>(session_->clock());
    }

    void TearDown() override
    {
        // Released in dependency order: the event source first, then the editor, window and
        // presenter, and last the session they ran in.
        person_.reset();
        editor_.reset();
        window_.reset();
        presenter_.reset();
        session_.reset();
        media::Image::purgeNamedImages();
        base::Bundle::mainBundle().setResourcePath(savedBundle_);
    }

    // As the main screen opens it: in a black navigation bar, flipping over.
    void open(std::shared_ptr<DecorationInstance> note)
    {
        editor_ = std::make_shared<DecorationEditorViewController>();
        editor_->setInstance(std::move(note));
        // The editor gets a plain address. recorder_ is a fixture member and so is still alive
        // when TearDown() lets go of the editor.
        editor_->setDelegate(&recorder_);
        auto navigation = std::make_shared<ui::NavigationController>(editor_);
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
        navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
        presenter_->presentModalViewController(navigation, true);
        // The form flips in with an animation; taps aimed at its controls have to wait until they
        // stand in their final place.
        person_->wait(kTransitionSeconds);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(host::ViewFinder::isVisible(editor_->tableView()));
    }

    bool editorShows() const { return presenter_->modalViewController() != nullptr; }

    ui::TableViewCell& cell(int row) const
    {
        auto found = editor_->tableView().cellForRowAtIndexPath({0, row});
        EXPECT_TRUE(found) << "no cell for row " << row;
        return *found;
    }
    // Casting to a reference throws std::bad_cast when the row holds another kind of control, so a
    // wrong form ends the test here and not in a later check.
    ui::TextView& textView() const { return dynamic_cast<ui::TextView&>(*cell(0).accessoryView()); }
    ui::Button& swatch(int index) const
    {
        // The accessory of row 1 is a plain strip whose subviews are the swatches in order; at()
        // throws if the index is past the last of them.
        return dynamic_cast<ui::Button&>(*cell(1).accessoryView()->subviews().at(static_cast<std::size_t>(index)));
    }
    ui::SegmentedControl& sizeControl() const
    {
        return dynamic_cast<ui::SegmentedControl&>(*cell(2).accessoryView());
    }

    // The picture each swatch shows, left to right.
    std::vector<std::string> swatchPictures() const
    {
        std::vector<std::string> pictures;
        for (int index = 0; index < 5; ++index) {
            auto picture = swatch(index).imageForState(ui::ControlStateNormal);
            // A swatch without a picture gives "none", which matches neither check-mark file and
            // so shows up as a readable difference.
            pictures.push_back(picture ? picture->source() : "none");
        }
        return pictures;
    }
    std::vector<std::string> checkOn(int chosen) const
    {
        // Starts with all five unchecked and replaces one: checkOn(3) is three unchecked, the
        // check, then one unchecked.
        std::vector<std::string> pictures(5, "undo-check-mark.png");
        pictures[static_cast<std::size_t>(chosen)] = "check-mark.png";
        return pictures;
    }

    void tapSegment(int index)
    {
        ui::SegmentedControl& control = sizeControl();
        ui::Rect frame = host::ViewFinder::frameOnScreen(control);
        // The segment's rectangle is in the control's own coordinates, so the control's origin on
        // screen is added for the tap: a segment centred at x 30 in a control at x 100 is tapped
        // at 130.
        ui::Point centre = control.rectForSegment(index).center();
        person_->tap({frame.origin.x + centre.x, frame.origin.y + centre.y});
    }
    void tapBarButton(const std::string& title)
    {
        ui::View* button = host::ViewFinder::findVisibleShowingText(title);
        ASSERT_NE(button, nullptr) << "no bar button " << title;
        person_->tapView(*button);
        // Cancel and Save close the form with a transition; once it is over the presenter can show
        // the next form.
        person_->wait(kTransitionSeconds);
    }

    std::string savedBundle_;
    std::unique_ptr<host::HeadlessSession> session_;
    // Created with the fixture because SetUp() already needs its view as the window's root.
    std::shared_ptr<ui::ViewController> presenter_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<host::EventSynthesizer> person_;
    std::shared_ptr<DecorationEditorViewController> editor_;
    SaveRecorder recorder_;
};

TEST_F(DecorationEditorTest, TheFormHasItsBarItsThreeRowsAndTheirControls)
{
    open(newNote());
    auto& bar = editor_->navigationItem();
    EXPECT_EQ(bar.title(), "Edit Note");
    ASSERT_TRUE(bar.leftBarButtonItem() && bar.rightBarButtonItem());
    EXPECT_EQ(bar.leftBarButtonItem()->title(), "Cancel");
    EXPECT_EQ(bar.rightBarButtonItem()->title(), "Save");
    EXPECT_EQ(bar.leftBarButtonItem()->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_EQ(bar.rightBarButtonItem()->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_TRUE(editor_->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    for (auto turned : {ui::InterfaceOrientation::PortraitUpsideDown, ui::InterfaceOrientation::LandscapeLeft,
                        ui::InterfaceOrientation::LandscapeRight})
        EXPECT_FALSE(editor_->shouldAutorotateToInterfaceOrientation(turned));

    ui::TableView& table = editor_->tableView();
    EXPECT_EQ(table.style(), ui::TableViewStyle::Grouped);
    ASSERT_EQ(table.numberOfSections(), 1);
    // Asserted, since the loop below asks for rows 0 to 2 by index.
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    const char* titles[] = {"Text", "Color", "Size"};
    const float heights[] = {120, 50, 50};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.rectForRowAtIndexPath({0, row}).size.height, heights[row]);
        EXPECT_EQ(cell(row).reuseIdentifier(), "Cell");
        EXPECT_EQ(cell(row).selectionStyle(), ui::TableViewCellSelectionStyle::None);
        EXPECT_EQ(cell(row).textLabel()->text(), titles[row]);
        EXPECT_EQ(cell(row).textLabel()->font(), Font::boldSystemFontOfSize(13));
    }

    ui::TextView& text = textView();
    EXPECT_EQ(text.frame().size, (ui::Size{200, 100}));
    EXPECT_EQ(text.font(), Font::systemFontOfSize(14));
    EXPECT_EQ(text.returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(text.text(), "Double-tap to write your note");
    EXPECT_TRUE(text.isEditing()) << "the keyboard comes up at once";

    ui::View& strip = *cell(1).accessoryView();
    EXPECT_EQ(strip.frame().size, (ui::Size{180, 32}));
    ASSERT_EQ(strip.subviews().size(), 5u);
    // Each swatch is 32 wide with a gap of 5, giving a step of 37. The last one starts at 148 and
    // ends at 180, exactly the strip's width.
    const float xs[] = {0, 37, 74, 111, 148};
    const Color colours[] = {Color::black(), Color::blue(), Color::green(), Color::purple(), Color::red()};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(swatch(index).frame(), (ui::Rect{{xs[index], 0}, {32, 32}}));
        EXPECT_EQ(swatch(index).backgroundColor(), colours[index]);
    }

    ui::SegmentedControl& sizes = sizeControl();
    EXPECT_EQ(sizes.segmentedControlStyle(), ui::SegmentedControlStyle::Bar);
    ASSERT_EQ(sizes.numberOfSegments(), 3);
    EXPECT_EQ(sizes.titleForSegmentAtIndex(0), "Small");
    EXPECT_EQ(sizes.titleForSegmentAtIndex(1), "Medium");
    EXPECT_EQ(sizes.titleForSegmentAtIndex(2), "Big");
}

TEST_F(DecorationEditorTest, OpensWithTheCheckOnTheNotesColourAndTheSegmentOfItsFont)
{
    struct Case {
        Color colour;
        Font font;
        int checked;
        int segment;
    };
    // Face and size both decide the segment. MarkerFelt-Thin at 13, 16 and 18 selects 0, 1 and 2;
    // 17 points falls between two sizes, and System at 16 has a known size but the wrong face, so
    // both select none.
    const Case cases[] = {
        {Color::black(), Font("MarkerFelt-Thin", 16), 0, 1}, // a new note
        {Color::purple(), Font("MarkerFelt-Thin", 13), 3, 0},
        {Color::green(), Font("MarkerFelt-Thin", 18), 2, 2},
        {Color::blue(), Font("MarkerFelt-Thin", 17), 1, ui::SegmentedControl::noSegment},
        {Color::red(), Font("System", 16), 4, ui::SegmentedControl::noSegment},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.font.faceName() + " " + std::to_string(each.font.pointSize()));
        auto note = newNote();
        note->setTextColor(each.colour);
        note->setTextFont(each.font);
        open(note);
        EXPECT_EQ(swatchPictures(), checkOn(each.checked));
        EXPECT_EQ(sizeControl().selectedSegmentIndex(), each.segment);
        // Each pass closes its form, because the same presenter shows the next one.
        tapBarButton("Cancel");
    }
    // A colour of no swatch checks none.
    auto grey = newNote();
    grey->setTextColor({0.5f, 0.5f, 0.5f, 1});
    open(grey);
    EXPECT_EQ(swatchPictures(), std::vector<std::string>(5, "undo-check-mark.png"));
}

TEST_F(DecorationEditorTest, TappingRedMovesTheCheckThereAndColoursTheNote)
{
    auto note = newNote();
    open(note);
    // The colour reaches the note at the tap itself, without Save; the empty recorder at the end
    // confirms that the delegate is not involved.
    person_->tapView(swatch(kRed));
    EXPECT_EQ(note->textColor(), Color::red());
    EXPECT_EQ(swatchPictures(), checkOn(kRed));
    // Going back to the first swatch shows that the check moves: red must lose it when black gets
    // it.
    person_->tapView(swatch(0));
    EXPECT_EQ(note->textColor(), Color::black());
    EXPECT_EQ(swatchPictures(), checkOn(0));
    EXPECT_TRUE(recorder_.saved.empty());
}

TEST_F(DecorationEditorTest, DoneEndsTypingAndStoresTheTextWithoutALineBreak)
{
    auto note = newNote();
    open(note);
    person_->type(" today");
    EXPECT_EQ(note->text(), "Double-tap to write your note") << "stored only when typing ends";
    // A pasted text with line breaks among other characters goes in as it is.
    person_->type("\nand\ntomorrow");
    // The Return key, unlike the breaks inside the pasted text, ends typing, and that is the
    // moment the text is stored on the note.
    person_->key(ui::Key::Return);

    const std::string typed = "Double-tap to write your note today\nand\ntomorrow";
    EXPECT_FALSE(textView().isEditing()) << "the keyboard went away";
    // No other view may take over as first responder, or the keyboard would stay up.
    EXPECT_EQ(ui::Responder::firstResponder(), nullptr);
    EXPECT_EQ(textView().text(), typed);
    EXPECT_EQ(note->text(), typed);

    // A line break on its own, as a key or as text, ends typing again and is never inserted.
    person_->tapView(textView());
    // The lone break below proves something only if the tap really started typing again.
    ASSERT_TRUE(textView().isEditing());
    person_->type("\n");
    EXPECT_FALSE(textView().isEditing());
    EXPECT_EQ(textView().text(), typed);
    EXPECT_EQ(note->text(), typed);
    EXPECT_TRUE(recorder_.saved.empty());
}

TEST_F(DecorationEditorTest, BigThenCancelKeepsBigOnTheNoteWithoutTellingTheMainScreen)
{
    auto note = newNote();
    open(note);
    tapSegment(kBigSegment);
    // The size is written to the shared note at once, so Cancel has nothing to hold back and the
    // font is still 18 points after it.
    EXPECT_EQ(note->textFont(), Font("MarkerFelt-Thin", 18));
    tapBarButton("Cancel");

    EXPECT_FALSE(editorShows());
    EXPECT_TRUE(recorder_.saved.empty()) << "nothing is laid out again, so the canvas is unchanged";
    EXPECT_EQ(note->textFont(), Font("MarkerFelt-Thin", 18));

    // The second form is a new editor on the same note; it finds segment 2 from the stored 18
    // points.
    open(note);
    EXPECT_EQ(sizeControl().selectedSegmentIndex(), kBigSegment);
    tapSegment(0);
    EXPECT_EQ(note->textFont(), Font("MarkerFelt-Thin", 13));
    tapSegment(1);
    EXPECT_EQ(note->textFont(), Font("MarkerFelt-Thin", 16));
}

TEST_F(DecorationEditorTest, SaveClosesTheFormAndTellsTheMainScreenOnceWithTheInstance)
{
    auto note = newNote();
    open(note);
    person_->tapView(swatch(kRed));
    tapSegment(kBigSegment);
    tapBarButton("Save");

    EXPECT_FALSE(editorShows());
    // Asserted before front(), which must not be called on an empty vector. A size of 1 also rules
    // out a second report.
    ASSERT_EQ(recorder_.saved.size(), 1u);
    EXPECT_EQ(recorder_.saved.front(), note) << "the same record, changed in place";
    EXPECT_EQ(note->textColor(), Color::red());
    EXPECT_EQ(note->textFont(), Font("MarkerFelt-Thin", 18));
}

TEST_F(DecorationEditorTest, SaveWhileTypingDeliversTheTextAsShown)
{
    auto note = newNote();
    open(note);
    person_->type(" - buy milk");
    ASSERT_TRUE(textView().isEditing());
    // Typing is still going on when Save is tapped, so the text has to be stored before the
    // delegate is called. The copy taken by the recorder checks that order; the note's text alone
    // would also match if it were stored afterwards.
    tapBarButton("Save");

    ASSERT_EQ(recorder_.textsWhenTold.size(), 1u);
    EXPECT_EQ(recorder_.textsWhenTold.front(), "Double-tap to write your note - buy milk");
    EXPECT_EQ(note->text(), "Double-tap to write your note - buy milk");
    EXPECT_EQ(ui::Responder::firstResponder(), nullptr);
}

TEST_F(DecorationEditorTest, AReloadedTableShowsEachControlOnceAndKeepsTheTypedText)
{
    auto note = newNote();
    open(note);
    // Weak pointers keep the test from holding the old controls alive: after the reload each may
    // be gone or merely detached, and both are accepted.
    std::vector<std::weak_ptr<ui::View>> oldControls;
    for (int row = 0; row < 3; ++row)
        oldControls.push_back(cell(row).accessoryView());
    // Typing has not ended, so the "!" is only in the old text view when the reload begins.
    person_->type("!");

    editor_->tableView().reloadData();
    // Lays the table out now, so that the lookups below find the cells made after the reload.
    editor_->tableView().layoutIfNeeded();

    for (auto& old : oldControls) {
        auto control = old.lock();
        EXPECT_TRUE(!control || !control->superview()) << "an old control stays in a reused cell";
    }
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cell(row).accessoryView()->superview(), &cell(row));
    // The new text view and the note must both have the "!", which shows that replacing the old
    // view loses nothing typed.
    EXPECT_EQ(textView().text(), "Double-tap to write your note!");
    EXPECT_EQ(note->text(), "Double-tap to write your note!");
    EXPECT_TRUE(textView().isEditing()) << "the new text view takes the keyboard";
}

} // namespace
