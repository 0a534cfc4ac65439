#pragma once

#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class ViewController;
}

namespace servicestest {

// A headless phone running a plain screen (root()) in its key window, with the configuration folder
// in a folder of the test's own. The session's services are the headless ones (recorded mail and
// links, a network switch).
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the running application and starts a new one over the same folders, as a new process.
    // atLaunch runs in its launch, before its window is made key.
    void restart(std::function<void()> atLaunch = {});

    ui::ViewController& root() { return *root_; }
    host::EventSynthesizer& synthesizer() { return *synthesizer_; }
    const std::string& configFolder() const { return config_.path(); }

private:
    void start(std::function<void()> atLaunch = {});

    testsupport::TemporaryFolder config_;
    std::optional<host::HeadlessSession> session_;
    std::unique_ptr<host::EventSynthesizer> synthesizer_;
    std::shared_ptr<ui::ViewController> root_;
};

} // namespace servicestest
