// Two first launches at once must end up registering as the same device.

#include "platform/host/desktop/DesktopPushService.h"

#include "platform/base/FileManager.h"
#include "platform/base/StandardPaths.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <barrier>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::DesktopPushService;

TEST(DesktopTokenRace, LaunchesMakingTheTokenAtOnceAllGetTheOneThatWasKept)
{
    constexpr int kRounds = 20;
    constexpr int kLaunches = 4;
    // Whether the launches collide is a matter of timing, so it is tried twenty times, each in a
    // new folder without a token.
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        testsupport::TemporaryFolder folder;
        const std::string config = folder.path() + "/config";
        base::StandardPaths::setConfigurationDirectory(config);

        // Sized beforehand with one slot a thread, so the threads write without a lock.
        std::vector<std::optional<services::DeviceToken>> tokens(kLaunches);
        std::vector<std::string> errors(kLaunches);
        std::barrier start(kLaunches);
        std::vector<std::thread> launches;
        for (int i = 0; i < kLaunches; ++i)
            launches.emplace_back([&, i] {
                // Holds each thread until all four have arrived, so they look for the token at
                // nearly the same moment.
                start.arrive_and_wait();
                tokens[i] = DesktopPushService::keptToken(&errors[i]);
            });
        for (auto& launch : launches)
            launch.join();

        // Read after every thread has joined: the file then holds the final token, and each launch
        // must have got that one rather than another it made itself.
        auto kept = base::FileManager::contentsAtPath(config + "/" + DesktopPushService::kTokenFileName);
        ASSERT_TRUE(kept);
        for (int i = 0; i < kLaunches; ++i) {
            ASSERT_TRUE(tokens[i]) << errors[i];
            EXPECT_EQ(tokens[i]->hex() + "\n", *kept) << "launch " << i;
        }
        EXPECT_EQ(base::FileManager::contentsOfDirectory(config).size(), 1u) << "no side file left";
    }
    base::StandardPaths::setConfigurationDirectory({});
}

} // namespace
