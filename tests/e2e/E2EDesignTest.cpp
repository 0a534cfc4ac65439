// A whole design as a new user makes it: a photo chosen in the desktop's file dialog and zoomed
// with Ctrl+wheel, a note placed from the palette and re-worded with the keyboard, the preview,
// and the save, whose picture must be the headless host's to the pixel.

#include "tests/e2e/E2EFixture.h"

#include <QDir>

namespace e2e {
namespace {

// The pictures saved into the album, by name.
QStringList albumPictures(const QString& picturesDir)
{
    QDir album(picturesDir + "/Pindrel");
    QStringList pictures;
    for (const auto& name : album.entryList({"*.png"}, QDir::Files, QDir::Name))
        pictures << album.filePath(name);
    return pictures;
}

class E2EDesignTest : public E2EFixture {};

TEST_F(E2EDesignTest, PhotoFromTheFileDialogAndANoteAreSavedAsTheHeadlessHostSavesThem)
{
    launchToTheWorkbench();
    // Toolbar: Photo; its Browse opens the picker, and the desktop's file dialog beside the window.
    tap(160, 452);
    headless("wait 0.5");
    expectShown("the photo workbench");
    tap(277, 36);
    headless("wait 1");
    choosePhotoInDialog(photoPath());
    headless("wait 1.5");
    headless("expect-tag -2 visible");
    expectShown("the photo in the frame's window");
    zoom(160, 240, 3);
    headless("wait 1");
    expectShown("the photo zoomed by three notches");

    // Stickers: the palette; its first cell, a yellow note, lands in the middle.
    tap(218, 36);
    headless("wait 1");
    expectShown("the decoration palette");
    tap(25, 89);
    headless("wait 0.5");
    expectShown("the note placed");
    doubleTap(160, 240);
    headless("wait 1");
    expectShown("the note's menu");
    tap(160, 378);
    headless("wait 1.5");
    expectShown("the note editor, its text view with the keyboard");
    key("backspace", 29);
    type("Picnic at noon!");
    // Red, and big.
    tap(284, 219);
    tap(262, 269);
    expectShown("the note re-worded, red and big");
    tap(288, 42);
    headless("wait 1.5");
    headless("expect-text Picnic at noon!");
    expectShown("the note saved on the design");
    drag(160, 240, 110, 185, true);
    headless("wait 0.5");
    // The palette closes with the same button.
    tap(218, 36);
    headless("wait 1");
    expectShown("the note dragged into place, the palette closed");

    // Preview: the lock screen over the design; a click ends it.
    tap(43, 36);
    headless("wait 1.5");
    expectShown("the preview", {kStatusBarTime, kPreviewClock});
    tap(160, 240);
    headless("wait 1.5");
    expectShown("the design after the preview");

    tap(101, 36);
    headless("wait-for-text Saved to Photos");
    headless("wait 0.5");
    expectShown("the alert after saving");
    auto saved = albumPictures(picturesDir());
    auto savedHeadless = albumPictures(lastReplay() + "/pictures");
    ASSERT_EQ(saved.size(), 1) << "one picture in " << picturesDir().toStdString() << "/Pindrel";
    ASSERT_EQ(savedHeadless.size(), 1);
    QImage picture(saved[0]), headlessPicture(savedHeadless[0]);
    EXPECT_EQ(picture.size(), QSize(640, 960)) << "the device's pixels, whatever the display's scale";
    EXPECT_EQ(testsupport::XvfbDisplay::differingPixels(picture, headlessPicture), 0)
        << "the saved picture differs from the headless host's";
    tap(160, 299);
    headless("wait 1");
    expectShown("the design once the alert is gone");
}

} // namespace
} // namespace e2e
