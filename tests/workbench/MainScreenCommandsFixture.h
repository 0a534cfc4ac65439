#pragma once

#include "tests/support/MainScreenFixture.h"

#include <functional>

namespace workbenchtest {

// The main screen taking commands from outside it (shortcuts, a dropped picture), and the states
// in which it must refuse every one of them.
class MainScreenCommandsFixture : public MainScreenFixture {
protected:
    // A later launch: seeded already, one full-screen frame.
    void launchSeeded();
    // Runs check once in each state, each on a launch of its own.
    void forEachStateNotReadyForCommands(const std::function<void()>& check);
};

} // namespace workbenchtest
