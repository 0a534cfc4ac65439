/*
 * Brings the application into known states and runs a caller's check in each one where commands
 * must be refused. Every state arranges its own launch, and the fixture is torn down and set up by
 * hand between rounds.
 */
#include "tests/workbench/MainScreenCommandsFixture.h"

#include <gtest/gtest.h>

namespace workbenchtest {

void MainScreenCommandsFixture::launchSeeded()
{
    writeSeed({.frameHeights = {480}});
    seedNow();
    launch();
}

void MainScreenCommandsFixture::forEachStateNotReadyForCommands(const std::function<void()>& check)
{
    struct State {
        const char* name;
        std::function<void()> arrange;
    };
    const State states[] = {
        {"setting up on the first launch",
         [this] {
             // Without seedNow() the launch itself has the seeding to do, and with no wait the
             // check runs while that is under way.
             writeSeed({});
             launch();
         }},
        {"a picker over it",
         [this] {
             launchSeeded();
             mainScreen().showBackgroundPicker();
             wait(1);
         }},
        {"a picker flipping in",
         [this] {
             launchSeeded();
             // No wait follows, so the check meets the transition and not the settled picker.
             mainScreen().showFramePicker();
         }},
        {"the photo library over the photo workbench",
         [this] {
             launchSeeded();
             mainScreen().loadPhotoWorkbench();
             mainScreen().showPhotoPicker();
             wait(1);
         }},
        {"the photo menu up",
         [this] {
             launchSeeded();
             mainScreen().loadPhotoWorkbench();
             mainScreen().doubleTapPhotoView();
             wait(1);
         }},
        {"the save confirmation up",
         [this] {
             launchSeeded();
             mainScreen().save();
             wait(1);
         }},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        state.arrange();
        check();
        TearDown();
        // Also runs after the last state, so that GoogleTest's own TearDown finds a fixture that
        // is set up.
        SetUp();
    }
}

} // namespace workbenchtest
