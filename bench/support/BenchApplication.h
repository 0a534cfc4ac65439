#pragma once

#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"

#include <cstddef>
#include <memory>
#include <string>

class MainViewController_iPhone;
class PindrelAppDelegate_iPhone;

namespace benchsupport {

// The real application in-process on a virtual clock, set up as the hosts set it up for
// `--device iphone-retina`: the double-density phone screen, the given bundle, data folder and
// Pictures folder, large allocations as mappings of their own, the memory monitor at a budget (as
// the desktop host runs it), and a person at the screen.
class BenchApplication {
public:
    static constexpr std::size_t kDefaultMemoryBudgetBytes = 96u * 1024 * 1024;
    // The hosts' threshold: a decoded picture is a mapping of its own, given back when freed.
    static constexpr int kLargeAllocationBytes = 256 * 1024;

    BenchApplication(const std::string& bundle, const std::string& dataDir, const std::string& picturesDir,
                     std::size_t memoryBudgetBytes = kDefaultMemoryBudgetBytes);
    ~BenchApplication();
    BenchApplication(const BenchApplication&) = delete;
    BenchApplication& operator=(const BenchApplication&) = delete;

    // Launches, seeding first when the data folder is empty, and waits on the virtual clock for
    // the main screen's toolbar; false when it did not come.
    bool launchToMainScreen(double timeoutSeconds = 60);

    MainViewController_iPhone& mainScreen() const;
    host::EventSynthesizer& person() { return *person_; }
    base::VirtualClock& clock() { return session_->clock(); }
    int memoryWarnings() const { return memoryWarnings_; }

private:
    std::unique_ptr<host::HeadlessSession> session_;
    std::shared_ptr<PindrelAppDelegate_iPhone> delegate_;
    std::unique_ptr<host::EventSynthesizer> person_;
    int memoryWarnings_ = 0;
};

} // namespace benchsupport
