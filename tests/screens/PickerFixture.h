#pragma once

#include "core/PindrelAppDelegate_iPhone.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "tests/support/AppFixture.h"
#include "workbench/MainViewController_iPhone.h"

#include <memory>

namespace ui {
class Button;
class TableViewController;
class View;
} // namespace ui

namespace screenstest {

// A catalogue seeded with a given number of backgrounds and frames, and on demand the application
// launched over it on a virtual clock.
class PickerFixture : public testsupport::AppFixture {
protected:
    void TearDown() override;

    // Seeds the catalogue for the device, as a first run would have (again from nothing when called again).
    void seedCatalogue(int backgrounds, int frames,
                       testsupport::TestDevice device = testsupport::TestDevice::Phone);
    void launch();

    MainViewController_iPhone& mainScreen() const;
    host::EventSynthesizer& person() { return *person_; }
    // The picker the main screen presented, when one shows.
    ui::TableViewController* presentedPicker() const;

    // The grid of a picker, its table laid out at the screen's size.
    static ui::View* rowContent(ui::TableViewController& picker, int row);
    static ui::Button* thumbnailButton(ui::TableViewController& picker, int index);

    std::shared_ptr<PindrelAppDelegate_iPhone> delegate_;

private:
    testsupport::TestDevice device_ = testsupport::TestDevice::Phone;
    std::unique_ptr<host::HeadlessSession> session_;
    std::unique_ptr<host::EventSynthesizer> person_;
};

} // namespace screenstest
