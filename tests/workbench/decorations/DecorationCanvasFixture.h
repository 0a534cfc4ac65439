#pragma once

#include "tests/support/MainScreenFixture.h"

#include <string>
#include <vector>

class DragableView;
class PhotoScrollView;

namespace ui {
class ScrollView;
}

namespace workbenchtest {

// The application in the photo workbench of a full-screen frame, with a decoration catalogue of
// real pictures of the test's own sizes, placed through the palette as a person would.
class DecorationCanvasFixture : public MainScreenFixture {
protected:
    struct DecorationFile {
        std::string name; // its ending gives the kind: "note.png", "bubble.png", else a sticker
        int width = 16;   // pixels
        int height = 24;
    };

    void launchInPhotoWorkbench(const std::vector<DecorationFile>& files,
                                testsupport::TestDevice device = testsupport::TestDevice::Phone);
    // Opens the palette with the decoration button and lets it slide down.
    void openPalette();
    ui::ScrollView* palette() const;
    // Taps the palette's cell of the catalogue entry at index.
    void place(int index);
    // The view of the placed decoration with that identity, or null.
    DragableView* decorationView(int instanceID) const;
    // Every decoration view in the photo view.
    int decorationViewCount() const;
    PhotoScrollView& photoView() const;
    void pickPhoto(int width, int height);
    void doubleTapDecoration(int instanceID);
    void tapText(const std::string& text);
};

} // namespace workbenchtest
