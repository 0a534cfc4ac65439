/*
 * Carries out a person's steps on the decoration canvas and looks up the views that result.
 * launchInPhotoWorkbench comes first, and openPalette before place, which needs the palette on
 * screen. Steps that touch the screen wait afterwards, so callers can check the result at once.
 * Decorations are found by the tag derived from their identity, and views are looked up anew on
 * each call because the workbench may replace them.
 */
#include "tests/workbench/decorations/DecorationCanvasFixture.h"

#include "platform/host/headless/ViewFinder.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/TestPictures.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DragableView.h"
#include "workbench/decorations/DecorationPalette.h"
#include "workbench/photo/PhotoScrollView.h"

namespace workbenchtest {

using namespace ViewTags;

void DecorationCanvasFixture::launchInPhotoWorkbench(const std::vector<DecorationFile>& files,
                                                    testsupport::TestDevice device)
{
    // No decorations of the seed's own, so the catalogue holds just the given files. They have to
    // be written between writeSeed and seedNow to be taken up.
    writeSeed({.frameHeights = {480}, .decorations = 0}, device);
    std::string folder = bundleDir() + "/" + seedFolderFor(device) + "/decorations/";
    for (const auto& file : files)
        writePicture(folder + file.name, file.width, file.height);
    seedNow();
    launch(device);
    mainScreen().loadPhotoWorkbench();
}

void DecorationCanvasFixture::openPalette()
{
    person().tapView(*taggedInBar(kDecorationButton));
    // A little longer than the slide, so that the cells have come to rest before they are tapped.
    wait(DecorationPalette::kSlideDuration + 0.1);
}

ui::ScrollView* DecorationCanvasFixture::palette() const
{
    // Null while no palette is in the view tree, which tests use to check that it is gone.
    return dynamic_cast<ui::ScrollView*>(tagged(kDecorationPalette));
}

void DecorationCanvasFixture::place(int index)
{
    ASSERT_NE(palette(), nullptr);
    ui::View* cell = palette()->subviews().at(index).get();
    // Makes sure the subview at this position really is the cell of that catalogue entry.
    ASSERT_EQ(cell->tag(), index);
    person().tapView(*cell);
    wait(0.5);
}

DragableView* DecorationCanvasFixture::decorationView(int instanceID) const
{
    return dynamic_cast<DragableView*>(photoView().viewWithTag(decorationViewTag(instanceID)));
}

int DecorationCanvasFixture::decorationViewCount() const
{
    int count = 0;
    // Counts views, not records: a decoration whose view went with its photo is left out.
    for (const auto& view : photoView().subviews())
        count += isDecorationViewTag(view->tag()) ? 1 : 0;
    return count;
}

PhotoScrollView& DecorationCanvasFixture::photoView() const
{
    return *mainScreen().photoView();
}

void DecorationCanvasFixture::pickPhoto(int width, int height)
{
    std::string path = dataDir() + "/photo-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
    testsupport::writeFile(path, testsupport::jpegBytes(width, height));
    media::PhotoPickerAnswers::enqueue({false, path});
    tapTag(kPickerButton);
    wait(2);
}

void DecorationCanvasFixture::doubleTapDecoration(int instanceID)
{
    DragableView* view = decorationView(instanceID);
    ASSERT_NE(view, nullptr) << "no decoration " << instanceID;
    // The photo view may be scrolled or zoomed, so the tap needs the frame in screen coordinates.
    // A decoration lying on top at that point would take the tap instead.
    ui::Rect onScreen = host::ViewFinder::frameOnScreen(*view);
    person().doubleTap(onScreen.center());
    wait(1);
}

void DecorationCanvasFixture::tapText(const std::string& text)
{
    ui::View* view = host::ViewFinder::findVisibleShowingText(text);
    ASSERT_NE(view, nullptr) << "no visible \"" << text << "\"";
    person().tapView(*view);
    wait(1);
}

} // namespace workbenchtest
