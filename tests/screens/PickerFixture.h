#pragma once

#include "tests/support/MainScreenFixture.h"

namespace ui {
class Button;
class TableViewController;
class View;
} // namespace ui

namespace screenstest {

// A catalogue seeded with a given number of backgrounds and frames, and on demand the application
// launched over it on a virtual clock.
class PickerFixture : public workbenchtest::MainScreenFixture {
protected:
    // Seeds the catalogue for the device, as a first run would have (again from nothing when called again).
    void seedCatalogue(int backgrounds, int frames,
                       testsupport::TestDevice device = testsupport::TestDevice::Phone);
    // On the device the catalogue was seeded for.
    void launch() { MainScreenFixture::launch(device_); }

    // The picker the main screen presented, when one shows.
    ui::TableViewController* presentedPicker() const;

    // The grid of a picker, its table laid out at the screen's size.
    static ui::View* rowContent(ui::TableViewController& picker, int row);
    static ui::Button* thumbnailButton(ui::TableViewController& picker, int index);

private:
    testsupport::TestDevice device_ = testsupport::TestDevice::Phone;
};

} // namespace screenstest
