#pragma once

#include "core/PindrelAppDelegate_iPhone.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "tests/support/AppFixture.h"
#include "workbench/MainViewController_iPhone.h"

#include <memory>
#include <string>
#include <vector>

namespace workbenchtest {

// The application launched in-process on a virtual clock, over a bundle of the test's own: a seed
// folder of small real pictures and the build's interface pictures.
class MainScreenFixture : public testsupport::AppFixture {
protected:
    struct Seed {
        int backgrounds = 3;
        // Picture heights of the frames: 480 or 960 make full-screen frames, others band frames.
        std::vector<int> frameHeights = {480, 270};
        int decorations = 2;
    };

    void TearDown() override;

    // Writes the seed folder the device seeds from.
    void writeSeed(const Seed& seed, testsupport::TestDevice device = testsupport::TestDevice::Phone);
    // Runs the first-run seeding right away, as an earlier launch would have.
    void seedNow();
    void launch(testsupport::TestDevice device = testsupport::TestDevice::Phone);

    MainViewController_iPhone& mainScreen() const;
    ui::View* tagged(int tag) const;
    ui::View* taggedInBar(int tag) const;
    host::EventSynthesizer& person() { return *person_; }
    void wait(double seconds) { person_->wait(seconds); }
    // Chooses the background at index and builds its workbench again.
    void openBackgroundWorkbenchAt(int index);
    void tapTag(int tag);

    std::shared_ptr<PindrelAppDelegate_iPhone> delegate_;

private:
    std::unique_ptr<host::HeadlessSession> session_;
    std::unique_ptr<host::EventSynthesizer> person_;
};

} // namespace workbenchtest
