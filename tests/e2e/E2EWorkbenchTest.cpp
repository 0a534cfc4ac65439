// Choosing a background and a frame as a new user does: swiping with the mouse, and the grids
// behind the Browse button.

#include "tests/e2e/E2EFixture.h"

namespace e2e {
namespace {

class E2EWorkbenchTest : public E2EFixture {
protected:
    void swipeToTheNext(const QString& what)
    {
        drag(280, 300, 40, 300);
        headless("wait 1");
        expectShown(what);
    }
};

TEST_F(E2EWorkbenchTest, BackgroundsAndFramesAreSwipedAndChosenFromTheirGrids)
{
    launchToTheWorkbench();
    swipeToTheNext("the second background");
    swipeToTheNext("the third background");
    drag(40, 300, 280, 300);
    headless("wait 1");
    expectShown("the second background again");

    // Browse: every background in a grid; a click on the aurora, first of the second row, takes it.
    tap(277, 36);
    headless("wait 1");
    headless("expect-text Backgrounds");
    expectShown("the grid of backgrounds");
    tap(55, 297);
    headless("wait 1");
    expectShown("the aurora chosen in the grid");

    // Toolbar: Frame.
    tap(101, 452);
    headless("wait 0.5");
    expectShown("the frame workbench");
    swipeToTheNext("the second frame");
    tap(277, 36);
    headless("wait 1");
    headless("expect-text Frames");
    expectShown("the grid of frames");
    // The heart, third of the first row.
    tap(265, 141);
    headless("wait 1");
    expectShown("the heart chosen in the grid");
}

} // namespace
} // namespace e2e
