#pragma once

#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "tests/support/AppFixture.h"
#include "tools/content-server/ContentServer.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace infotest {

// A bare screen in the headless host on a virtual clock, with the reference content server on a
// loopback port serving a content folder of the test's own, the build's interface pictures and
// texts in the bundle, and an empty Documents folder. Screens are presented over the bare one,
// each in a navigation controller, as the main screen does.
class InfoScreenFixture : public testsupport::AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // "<content>/<path>".
    void writeContent(const std::string& path, const std::string& bytes) const;
    // The content server goes away: requests to it fail.
    void stopServer();

    // Presented over the bare screen, inside a navigation controller; waits for the flip unless told.
    void present(const std::shared_ptr<ui::ViewController>& screen, bool waitForFlip = true);
    // The screen presented over the bare one (its navigation controller), when one is.
    std::shared_ptr<ui::ViewController> presented() const;
    // Moves the clock in small steps until the condition holds; false when it does not within
    // a few seconds of real time (transfers run in real time).
    bool waitUntil(const std::function<bool()>& condition);
    // The flip of a presentation or dismissal.
    void waitForTransition();
    // The request paths that end in the suffix ("GET ads/Pindrel.zip"), leading slashes left out.
    int requestsFor(const std::string& suffix) const;

    host::EventSynthesizer& person() { return *person_; }
    contentserver::ContentServer& server() { return *server_; }
    const testsupport::LogCapture& log() const { return *log_; }

private:
    testsupport::TemporaryFolder content_;
    std::unique_ptr<contentserver::ContentServer> server_;
    std::unique_ptr<testsupport::LogCapture> log_;
    std::unique_ptr<host::HeadlessSession> session_;
    std::unique_ptr<host::EventSynthesizer> person_;
    std::shared_ptr<ui::ApplicationDelegate> bare_;
};

} // namespace infotest
