/*
 * Drives the photo workbench through the picker, touches and direct calls to the main screen, then
 * checks the photo view's size, place, zoom and identity. A test seeds and launches the
 * application, loads the photo workbench and queues an answer for the picker before or after
 * opening it. Waits let the screens and touches run to their end before anything is checked. The
 * photo view belongs to the main screen and can be replaced by a new one, so the tests fetch it
 * afresh and compare addresses where identity matters.
 */
#include "platform/host/headless/ViewFinder.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "tests/support/TestPictures.h"
#include "platform/ui/View.h"
#include "tests/support/MainScreenFixture.h"
#include "workbench/ViewTags.h"
#include "workbench/photo/PhotoScrollView.h"

using namespace ViewTags;

namespace workbenchtest {
namespace {

class PhotoWorkbenchTest : public MainScreenFixture {
protected:
    void launchOnFrame(int frameHeight)
    {
        // The seed must be in place before the launch. A height of 480 fills the phone's 320 x 480
        // window, while 270 leaves room above and below.
        writeSeed({.frameHeights = {frameHeight}});
        seedNow();
        launch();
    }

    // Picks the photo through the photo library picker of the photo workbench.
    void pick(const std::string& path)
    {
        // The answer is queued before the tap, so the picker finds it waiting. The first field
        // says whether the person cancels, the second which file is picked.
        media::PhotoPickerAnswers::enqueue({false, path});
        tapTag(kPickerButton);
        wait(2);
    }

    std::string photoFile(int width, int height, int orientation = 1)
    {
        // The name holds the size but not the orientation, so two calls with the same size share
        // one path and the later picture replaces the earlier.
        std::string path = dataDir() + "/photo-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
        testsupport::writeFile(path, testsupport::jpegBytes(width, height, orientation));
        return path;
    }

    PhotoScrollView& photoView() { return *mainScreen().photoView(); }
};

TEST_F(PhotoWorkbenchTest, PickedPhotoIsFittedIntoTheBoxAndUprightOnlyWhenLarger)
{
    struct Case {
        int width, height, orientation;
        media::Image::PixelSize expected;
    };
    // The box is 1536 x 1536. 2048 x 1536 shrinks by 0.75 to 1536 x 1152, while 1000 x 1536 just
    // fits and stays. With orientation 6 the upright picture is 1536 x 2048, which shrinks to 1152
    // x 1536.
    const Case cases[] = {
        {2048, 1536, 1, {1536, 1152}},
        {640, 480, 1, {640, 480}},
        {1000, 1536, 1, {1000, 1536}},
        {2048, 1536, 6, {1152, 1536}}, // stored on its side
        {6000, 4000, 1, {1536, 1024}}, // the box's side exactly, not a pixel more
    };
    launchOnFrame(480);
    mainScreen().loadPhotoWorkbench();
    // All cases run in one launch, so each pick after the first also replaces a photo already
    // there.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " orientation " << c.orientation);
        pick(photoFile(c.width, c.height, c.orientation));
        EXPECT_EQ(mainScreen().modalViewController(), nullptr);
        ASSERT_TRUE(photoView().hasPhoto());
        EXPECT_EQ(photoView().imageView()->image()->pixelSize(), c.expected);
    }
}

TEST_F(PhotoWorkbenchTest, LandscapePhotoInAFullScreenWindowZoomsUpToOnePixelAPoint)
{
    launchOnFrame(480);
    mainScreen().loadPhotoWorkbench();
    EXPECT_EQ(mainScreen().screenFrameRect(), (ui::Rect{{0, 0}, {320, 480}}));
    pick(photoFile(2048, 1536));
    // The fitted photo is 1536 pixels wide and the window 320 points, and 1536 / 320 = 4.8.
    EXPECT_FLOAT_EQ(photoView().maximumZoomScale(), 4.8f);
    EXPECT_FLOAT_EQ(photoView().minimumZoomScale(), 0.3f);
    EXPECT_EQ(photoView().tag(), kPhotoView);
    // Just above the background picture, below the frame overlay.
    EXPECT_EQ(tagged(kWorkbench)->subviews().at(1).get(), &photoView());
}

TEST_F(PhotoWorkbenchTest, PhotoKeepsItsWindowUntilThePhotoWorkbenchIsBuiltAgain)
{
    writeSeed({.frameHeights = {480, 270}});
    seedNow();
    launch();
    mainScreen().loadPhotoWorkbench();
    pick(photoFile(640, 480));
    EXPECT_EQ(photoView().frame(), (ui::Rect{{0, 0}, {320, 480}}));

    mainScreen().loadFrameWorkbench();
    // Index 1 is the frame of height 270. Choosing it changes the window, but the photo view keeps
    // the full-screen rectangle until line-up with the new frame happens in loadPhotoWorkbench.
    mainScreen().didSelectScreenFrame(mainScreen().screenframes().at(1), 1);
    EXPECT_EQ(photoView().frame(), (ui::Rect{{0, 0}, {320, 480}}));
    mainScreen().loadBackgroundWorkbrench();
    EXPECT_EQ(photoView().frame(), (ui::Rect{{0, 0}, {320, 480}}));

    mainScreen().loadPhotoWorkbench();
    EXPECT_EQ(photoView().frame(), (ui::Rect{{0, 115}, {320, 270}}));
    EXPECT_TRUE(photoView().hasPhoto());
}

TEST_F(PhotoWorkbenchTest, DoubleTapOffersRemovalWhichLeavesAnEmptyViewInTheSamePlace)
{
    launchOnFrame(270);
    mainScreen().loadPhotoWorkbench();
    pick(photoFile(640, 480));
    // Kept for its address alone: deleting the photo puts another view in its place, so this
    // pointer must not be followed afterwards.
    PhotoScrollView* picked = &photoView();

    // The middle of the photo's window: it starts at 115 and is 270 high, and 115 + 135 = 250.
    person().doubleTap({160, 250});
    wait(1);
    ASSERT_NE(host::ViewFinder::findVisibleShowingText("delete"), nullptr);
    person().tapView(*host::ViewFinder::findVisibleShowingText("delete"));
    wait(1);

    ASSERT_NE(&photoView(), picked);
    EXPECT_FALSE(photoView().hasPhoto());
    EXPECT_EQ(photoView().frame(), (ui::Rect{{0, 115}, {320, 270}}));
    EXPECT_EQ(tagged(kWorkbench)->subviews().at(1).get(), &photoView());

    // The empty view has no menu.
    person().doubleTap({160, 250});
    wait(1);
    EXPECT_EQ(host::ViewFinder::findVisibleShowingText("delete"), nullptr);
}

TEST_F(PhotoWorkbenchTest, CancellingThePickerOrPickingANonPictureChangesNothing)
{
    launchOnFrame(480);
    mainScreen().loadPhotoWorkbench();
    PhotoScrollView* empty = &photoView();
    std::string notes = dataDir() + "/notes.txt";
    testsupport::writeFile(notes, "not a picture");
    media::PhotoPickerAnswers::enqueue({false, notes});
    tapTag(kPickerButton);
    wait(2);
    // The picker stays and says why; cancelling it then leaves the photo as it was.
    EXPECT_NE(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(&photoView(), empty);
    // The picker is still open, so this answer is taken without another tap on the button.
    media::PhotoPickerAnswers::enqueue({true, {}});
    wait(2);
    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_EQ(&photoView(), empty);
}

TEST_F(PhotoWorkbenchTest, PhotoPickedWhileTheScreensViewWasDroppedIsKept)
{
    launchOnFrame(480);
    mainScreen().loadPhotoWorkbench();
    tapTag(kPickerButton);
    // The picker has to cover the main screen first, or the memory warning would not drop the
    // screen's view.
    wait(1.5);
    ui::Application::shared().receiveMemoryWarning();
    ASSERT_FALSE(mainScreen().isViewLoaded());
    // Queued only now, so that the photo arrives while the main screen has no view loaded.
    media::PhotoPickerAnswers::enqueue({false, photoFile(640, 480)});
    wait(2);
    EXPECT_EQ(mainScreen().modalViewController(), nullptr);
    EXPECT_TRUE(photoView().hasPhoto());
    mainScreen().loadPhotoWorkbench();
    // Having the photo is not enough: the rebuilt workbench must also hold this same view in its
    // tree.
    EXPECT_EQ(tagged(kPhotoView), &photoView());
}

TEST_F(PhotoWorkbenchTest, OneFingerMovesThePhotoByTheFingersTravel)
{
    launchOnFrame(480);
    mainScreen().loadPhotoWorkbench();
    pick(photoFile(640, 480));
    ui::Point before = photoView().imageView()->center();
    person().drag({100, 200}, {130, 260});
    wait(0.5);
    ui::Point after = photoView().imageView()->center();
    // Only the difference counts, whatever the starting centre: 130 - 100 = 30 across and 260 -
    // 200 = 60 down.
    EXPECT_FLOAT_EQ(after.x - before.x, 30);
    EXPECT_FLOAT_EQ(after.y - before.y, 60);
}

TEST_F(PhotoWorkbenchTest, PhotoIsInertInTheBackgroundWorkbench)
{
    writeSeed({.backgrounds = 3, .frameHeights = {480}});
    seedNow();
    launch();
    mainScreen().loadPhotoWorkbench();
    pick(photoFile(640, 480));
    mainScreen().loadBackgroundWorkbrench();
    ui::Point before = photoView().imageView()->center();
    // The drag crosses the photo, yet it must turn the background to the second picture and leave
    // the photo's centre alone.
    person().drag({250, 240}, {30, 240});
    wait(1);
    EXPECT_EQ(photoView().imageView()->center(), before);
    EXPECT_EQ(mainScreen().background()->filename(), "bg02.jpg");
}

} // namespace
} // namespace workbenchtest
