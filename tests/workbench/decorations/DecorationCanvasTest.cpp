// Decorations placed on the photo through the palette, and what a person then does with them.

#include "platform/host/headless/ViewFinder.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "tests/workbench/decorations/DecorationCanvasFixture.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DecorationEditorViewController.h"
#include "workbench/decorations/DecorationInstance.h"
#include "workbench/decorations/DragableView.h"
#include "workbench/photo/PhotoScrollView.h"

#include <algorithm>

using namespace ViewTags;
using testsupport::TestDevice;

namespace workbenchtest {
namespace {

class DecorationCanvasTest : public DecorationCanvasFixture {
protected:
    std::shared_ptr<DecorationInstance> instance(int instanceID) const
    {
        for (const auto& placed : mainScreen().decorationInstances()) {
            if (placed->instanceID() == instanceID)
                return placed;
        }
        return nullptr;
    }

    bool showsText(const std::string& text) const { return host::ViewFinder::findVisibleShowingText(text) != nullptr; }

    // Through the decoration's menu, as a person opens it; null when no editor shows.
    DecorationEditorViewController* openEditorFromTheMenu(int instanceID)
    {
        doubleTapDecoration(instanceID);
        tapText("main.button.change_text");
        auto* navigation = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
        return navigation ? dynamic_cast<DecorationEditorViewController*>(navigation->topViewController()) : nullptr;
    }

    // The middle of the part of the photo view on screen, in its own coordinates.
    ui::Point visibleCentre() const { return photoView().bounds().center(); }
};

TEST_F(DecorationCanvasTest, IdentitiesCountDownAndAreNeverReusedWhileTheToolbarKeepsItsTag)
{
    launchInPhotoWorkbench({{"deco01.png", 40, 40}});
    openPalette();
    for (int i = 0; i < 3; ++i)
        place(0);
    for (int id : {-200, -201, -202}) {
        ASSERT_NE(decorationView(id), nullptr) << id;
        EXPECT_EQ(instance(id)->filename(), "deco01.png");
    }

    // A workbench rebuild finds the toolbar by its tag, not the third decoration.
    mainScreen().loadPhotoWorkbench();
    const auto& rootChildren = mainScreen().view()->subviews();
    EXPECT_EQ(std::count_if(rootChildren.begin(), rootChildren.end(), [](const auto& v) { return v->tag() == kToolbar; }), 1);
    EXPECT_EQ(decorationViewCount(), 3);

    // The top one is deleted; its identity is not given again.
    doubleTapDecoration(-202);
    tapText("delete");
    EXPECT_EQ(decorationView(-202), nullptr);
    EXPECT_EQ(decorationViewCount(), 2);
    openPalette();
    place(0);
    EXPECT_NE(decorationView(-203), nullptr);
    EXPECT_EQ(mainScreen().decorationInstances().size(), 4u);
    EXPECT_EQ(mainScreen().nextDecoInstanceID(), -204);
}

TEST_F(DecorationCanvasTest, PictureIsHalfItsPixelSizeOnlyOnTheDoubleDensityPhone)
{
    struct Case {
        TestDevice device;
        ui::Size points;
    };
    const Case cases[] = {
        {TestDevice::Phone, {100, 100}},
        {TestDevice::DoubleDensityPhone, {50, 50}},
        {TestDevice::Tablet, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << static_cast<int>(c.device));
        launchInPhotoWorkbench({{"deco01.png", 100, 100}}, c.device);
        openPalette();
        auto* thumbnail = dynamic_cast<ui::ImageView*>(palette()->subviews().at(0)->subviews().at(0).get());
        ASSERT_TRUE(thumbnail && thumbnail->image());
        EXPECT_EQ(thumbnail->image()->width(), c.points.width);
        EXPECT_EQ(thumbnail->frame(), (ui::Rect{{0, 0}, {50, 50}}));

        place(0);
        DragableView* sticker = decorationView(-200);
        ASSERT_NE(sticker, nullptr);
        EXPECT_EQ(sticker->bounds().size, c.points);
        EXPECT_EQ(sticker->center(), visibleCentre());
        EXPECT_EQ(sticker->viewWithTag(kDecorationPicture)->frame(), sticker->bounds());
        EXPECT_EQ(sticker->viewWithTag(kNoteTextLabel), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(DecorationCanvasTest, WideNoteTextIsNarrowedThenFramedByThePicture)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}});
    std::vector<ui::Size> bounds;
    mainScreen().setDecoTextMeasure([&bounds](const std::string&, const ui::Font&, ui::Size bound) {
        bounds.push_back(bound);
        return bounds.size() == 1 ? ui::Size{100, 20} : ui::Size{60, 40};
    });
    openPalette();
    place(0);

    // Then the whole text at the width found, in case the height bound cut lines off.
    EXPECT_EQ(bounds, (std::vector<ui::Size>{{300, 300}, {80, 40}, {60, 0}}));
    DragableView* note = decorationView(-200);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->bounds().size, (ui::Size{125, 105}));
    EXPECT_EQ(note->center(), visibleCentre());
    ASSERT_EQ(note->subviews().size(), 2u);
    auto* picture = dynamic_cast<ui::ImageView*>(note->subviews()[0].get());
    auto* label = dynamic_cast<ui::Label*>(note->subviews()[1].get());
    ASSERT_TRUE(picture && label);
    EXPECT_EQ(picture->tag(), kDecorationPicture);
    EXPECT_EQ(picture->frame(), note->bounds());
    EXPECT_EQ(picture->contentStretch(), (ui::Rect{{0.5f, 0.5f}, {0, 0}}));
    EXPECT_EQ(label->tag(), kNoteTextLabel);
    EXPECT_EQ(label->frame(), (ui::Rect{{20, 20}, {85, 55}}));
    EXPECT_EQ(label->text(), instance(-200)->text());
    EXPECT_EQ(label->font(), ui::Font("MarkerFelt-Thin", 16));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::WordWrap);
}

TEST_F(DecorationCanvasTest, RealTextIsMeasuredUntilAboutSquareAndEmptyTextMeasuresNothing)
{
    launchInPhotoWorkbench({});
    DecorationInstance note;
    note.setTextFont(ui::Font("MarkerFelt-Thin", 16));
    EXPECT_EQ(mainScreen().computeDecoTextSize(note, {300, 300}), (ui::Size{0, 0}));
    note.setText("Buy milk, call the plumber about the kitchen tap, and water the plants on the balcony");
    ui::Size size = mainScreen().computeDecoTextSize(note, {300, 300});
    EXPECT_LE(size.width - size.height, 25);
    EXPECT_GT(size.height, 2 * note.textFont().lineHeight());
    EXPECT_GT(size.width, 25);
}

// Lines of the big size are taller than the narrowing's step in height: the narrowed bound holds
// one line fewer than the text needs at that width, and the label must still show every line.
TEST_F(DecorationCanvasTest, NoteLabelHoldsEveryLineOfTheBigSize)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}});
    openPalette();
    place(0);
    auto note = instance(-200);
    for (float size : {13.0f, 16.0f, 18.0f}) {
        SCOPED_TRACE(size);
        note->setTextFont(ui::Font("MarkerFelt-Thin", size));
        for (const char* text : {"Picnic at noon!", "Bring the kite", "Buy milk, call the plumber about the kitchen tap"}) {
            SCOPED_TRACE(text);
            note->setText(text);
            mainScreen().didSaveDecoration(note);
            auto* label = dynamic_cast<ui::Label*>(decorationView(-200)->viewWithTag(kNoteTextLabel));
            ASSERT_NE(label, nullptr);
            ui::Size whole = ui::sizeOfText(text, note->textFont(), {label->bounds().width(), 0}, ui::LineBreakMode::WordWrap);
            EXPECT_GE(label->bounds().height(), whole.height);
        }
    }
    // A text longer than the first bound is still held to it.
    note->setText([] {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += "word ";
        return text;
    }());
    mainScreen().didSaveDecoration(note);
    auto* label = dynamic_cast<ui::Label*>(decorationView(-200)->viewWithTag(kNoteTextLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->bounds().height(), 300 + 15);
}

TEST_F(DecorationCanvasTest, DoubleTapOffersChangingTheTextForNotesOnly)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}, {"deco02.png", 40, 40}, {"deco03_bubble.png", 40, 40}});
    pickPhoto(640, 480);
    openPalette();
    place(0);
    person().drag({160, 240}, {80, 200});
    place(1);
    person().drag({160, 240}, {240, 200});
    place(2);
    wait(0.5);
    EXPECT_EQ(decorationView(-202)->viewWithTag(kNoteTextLabel), nullptr); // a bubble is a picture sticker

    struct Case {
        int instanceID;
        bool changeText;
    };
    for (const Case& c : {Case{-200, true}, Case{-201, false}, Case{-202, false}}) {
        SCOPED_TRACE(c.instanceID);
        doubleTapDecoration(c.instanceID);
        EXPECT_EQ(mainScreen().selectedDecoInst(), instance(c.instanceID));
        EXPECT_TRUE(showsText("delete"));
        EXPECT_EQ(showsText("main.button.change_text"), c.changeText);
        tapText("cancel");
        // The photo's own double tap lost to the decoration's: no photo menu follows.
        EXPECT_FALSE(showsText("delete"));
    }

    DecorationEditorViewController* editor = openEditorFromTheMenu(-200);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->instance(), instance(-200));
    EXPECT_EQ(editor->delegate(), &mainScreen());
}

TEST_F(DecorationCanvasTest, DragPutsTheCentreUnderTheFingerAndATapRaises)
{
    launchInPhotoWorkbench({{"deco01.png", 40, 40}});
    pickPhoto(640, 480);
    ui::Point photoCentre = photoView().imageView()->center();
    openPalette();
    place(0);
    place(0);

    // Taken off its centre, the decoration still lands centred on the finger; the photo stays.
    person().drag({170, 250}, {100, 300});
    wait(0.5);
    EXPECT_EQ(decorationView(-201)->center(), (ui::Point{100, 300}));
    EXPECT_EQ(decorationView(-200)->center(), visibleCentre());
    EXPECT_EQ(photoView().imageView()->center(), photoCentre);
    // Nothing holds it inside the window.
    person().drag({100, 300}, {310, 470});
    wait(0.5);
    EXPECT_EQ(decorationView(-201)->center(), (ui::Point{310, 470}));

    EXPECT_EQ(photoView().subviews().back().get(), decorationView(-201));
    person().tap({160, 240});
    wait(0.5);
    EXPECT_EQ(photoView().subviews().back().get(), decorationView(-200));
}

TEST_F(DecorationCanvasTest, ReplacingOrDeletingThePhotoTakesTheDecorationViewsAndKeepsTheirRecords)
{
    launchInPhotoWorkbench({{"deco01.png", 40, 40}});
    pickPhoto(640, 480);
    openPalette();
    place(0);
    place(0);
    pickPhoto(800, 600);
    EXPECT_EQ(decorationViewCount(), 0);

    place(0);
    EXPECT_EQ(decorationViewCount(), 1);
    person().doubleTap({60, 420});
    wait(1);
    tapText("delete");
    EXPECT_FALSE(photoView().hasPhoto());
    EXPECT_EQ(decorationViewCount(), 0);
    EXPECT_EQ(mainScreen().decorationInstances().size(), 3u);
}

TEST_F(DecorationCanvasTest, SavedNoteReturnsToTheMiddleOfTheVisiblePhotoAtItsNewSize)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}});
    pickPhoto(640, 480);
    photoView().setZoomScale(2);
    photoView().setContentOffset({40, 30});
    openPalette();
    place(0);
    EXPECT_EQ(decorationView(-200)->center(), (ui::Point{200, 270}));

    // On screen it is in the middle of the window.
    person().drag({160, 240}, {60, 400});
    wait(0.5);
    photoView().setContentOffset({10, 20});
    auto note = instance(-200);
    note->setText("");
    mainScreen().didSaveDecoration(note);
    EXPECT_EQ(decorationViewCount(), 1);
    DragableView* relaid = decorationView(-200);
    EXPECT_EQ(relaid->center(), (ui::Point{170, 260}));
    EXPECT_EQ(relaid->bounds().size, (ui::Size{65, 65}));
    EXPECT_EQ(dynamic_cast<ui::Label*>(relaid->viewWithTag(kNoteTextLabel))->text(), "");
}

// The whole way a person goes: the note's menu, the editor worked by typing and taps, Save.
TEST_F(DecorationCanvasTest, NoteEditedFromItsMenuIsDrawnAgainInTheMiddleWithItsNewLook)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}, {"deco02.png", 40, 40}});
    pickPhoto(640, 480);
    std::vector<std::string> measured;
    mainScreen().setDecoTextMeasure([&measured](const std::string& text, const ui::Font&, ui::Size) {
        measured.push_back(text);
        return measured.size() == 1 ? ui::Size{20, 20} : ui::Size{60, 40};
    });
    openPalette();
    place(0);
    place(1);
    person().drag({160, 240}, {80, 120}); // the sticker, on top
    person().drag({160, 240}, {240, 360}); // then the note under it
    wait(0.5);
    const std::string before = instance(-200)->text();

    DecorationEditorViewController* editor = openEditorFromTheMenu(-200);
    ASSERT_NE(editor, nullptr);
    ui::TableView& form = editor->tableView();
    person().type(" at noon");
    person().tapView(*form.cellForRowAtIndexPath({0, 1})->accessoryView()->subviews().at(4)); // red
    auto& sizes = dynamic_cast<ui::SegmentedControl&>(*form.cellForRowAtIndexPath({0, 2})->accessoryView());
    ui::Rect sizesOnScreen = host::ViewFinder::frameOnScreen(sizes);
    person().tap({sizesOnScreen.origin.x + sizes.rectForSegment(2).center().x,
                  sizesOnScreen.origin.y + sizes.rectForSegment(2).center().y}); // big
    tapText("save");

    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(measured.back(), before + " at noon");
    EXPECT_EQ(decorationViewCount(), 2);
    DragableView* note = decorationView(-200);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->center(), visibleCentre());
    EXPECT_EQ(note->bounds().size, (ui::Size{125, 105}));
    EXPECT_EQ(photoView().subviews().back().get(), note);
    auto* label = dynamic_cast<ui::Label*>(note->viewWithTag(kNoteTextLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), before + " at noon");
    EXPECT_EQ(label->textColor(), ui::Color::red());
    EXPECT_EQ(label->font(), ui::Font("MarkerFelt-Thin", 18));
    EXPECT_EQ(decorationView(-201)->center(), (ui::Point{80, 120}));
    // The re-drawn note is as alive as the first: it drags and opens its menu again.
    person().drag({160, 240}, {200, 300});
    wait(0.5);
    EXPECT_EQ(note->center(), (ui::Point{200, 300}));
    doubleTapDecoration(-200);
    EXPECT_TRUE(showsText("main.button.change_text"));
    tapText("cancel");
}

// The preview takes the workbench with everything on it; afterwards the photo workbench is built
// again around the same photo view, each decoration where it was, and nothing moved meanwhile.
TEST_F(DecorationCanvasTest, PreviewLeavesEveryDecorationWhereItWas)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}, {"deco02.png", 40, 40}});
    pickPhoto(640, 480);
    openPalette();
    place(0);
    place(1);
    person().drag({160, 240}, {80, 120});
    wait(0.5);
    PhotoScrollView* photo = mainScreen().photoView().get();
    const ui::Point noteAt = decorationView(-200)->center();

    person().tapView(*taggedInBar(kButtonRow)->subviews().at(0)); // preview
    wait(1);
    auto* shown = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
    ASSERT_TRUE(shown && shown->topViewController());
    EXPECT_EQ(tagged(kPhotoView), nullptr) << "the workbench went into the preview";
    EXPECT_EQ(shown->topViewController()->view()->viewWithTag(kPhotoView), photo);
    // A drag that starts on the sticker ends the preview and moves nothing.
    person().drag({80, 120}, {250, 400});
    wait(1.5);

    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kPhotoView);
    EXPECT_EQ(tagged(kPhotoView), photo);
    EXPECT_EQ(photo->superview(), tagged(kWorkbench));
    EXPECT_EQ(decorationViewCount(), 2);
    EXPECT_EQ(decorationView(-200)->center(), noteAt);
    EXPECT_EQ(decorationView(-201)->center(), (ui::Point{80, 120}));
    EXPECT_EQ(palette(), nullptr);
    // And they are still worked as before.
    person().drag({80, 120}, {120, 160});
    wait(0.5);
    EXPECT_EQ(decorationView(-201)->center(), (ui::Point{120, 160}));
}

// The preview covers the main screen, so a memory warning may drop its view; the way back still
// leads to the photo workbench, decorations and all.
TEST_F(DecorationCanvasTest, PreviewEndsInThePhotoWorkbenchAfterAMemoryWarning)
{
    launchInPhotoWorkbench({{"deco01.png", 40, 40}});
    pickPhoto(640, 480);
    openPalette();
    place(0);
    person().drag({160, 240}, {100, 300});
    wait(0.5);
    person().tapView(*taggedInBar(kButtonRow)->subviews().at(0)); // preview
    wait(1);
    ui::Application::shared().receiveMemoryWarning();
    ASSERT_FALSE(mainScreen().isViewLoaded());
    person().tap({160, 240});
    wait(1.5);

    EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kPhotoView);
    EXPECT_FALSE(taggedInBar(kDecorationButton)->isHidden());
    ASSERT_NE(decorationView(-200), nullptr);
    EXPECT_EQ(decorationView(-200)->center(), (ui::Point{100, 300}));
    person().drag({100, 300}, {200, 200});
    wait(0.5);
    EXPECT_EQ(decorationView(-200)->center(), (ui::Point{200, 200}));
}

// The screen's view may be dropped while the editor covers it; the note still takes its new text.
TEST_F(DecorationCanvasTest, NoteSavedWhileTheScreensViewWasDroppedShowsItsNewText)
{
    launchInPhotoWorkbench({{"deco01_note.png", 60, 60}});
    openPalette();
    place(0);
    doubleTapDecoration(-200);
    tapText("main.button.change_text");
    ui::Application::shared().receiveMemoryWarning();
    ASSERT_FALSE(mainScreen().isViewLoaded());

    auto note = instance(-200);
    note->setText("Call home");
    mainScreen().didSaveDecoration(note);
    mainScreen().dismissModalViewControllerAnimated(false);
    wait(1);
    mainScreen().loadPhotoWorkbench();
    ASSERT_NE(decorationView(-200), nullptr);
    EXPECT_EQ(dynamic_cast<ui::Label*>(decorationView(-200)->viewWithTag(kNoteTextLabel))->text(), "Call home");
    EXPECT_EQ(decorationViewCount(), 1);
}

} // namespace
} // namespace workbenchtest
