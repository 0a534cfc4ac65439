// The desktop's device token: made once per installation and kept in its configuration folder.

#include "platform/host/desktop/DesktopPushService.h"

#include "platform/base/FileManager.h"
#include "platform/base/StandardPaths.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using host::DesktopPushService;

class DesktopPushServiceTest : public ::testing::Test {
protected:
    // The folder is a process-wide setting, pointed below a temporary one for the test and emptied
    // again in the destructor.
    DesktopPushServiceTest() { base::StandardPaths::setConfigurationDirectory(configFolder()); }
    ~DesktopPushServiceTest() override { base::StandardPaths::setConfigurationDirectory({}); }

    // Not made yet: the first registration makes it.
    std::string configFolder() const { return folder_.path() + "/config/Pindrel"; }
    std::string tokenFile() const { return configFolder() + "/device-token"; }

    struct Answer {
        std::optional<services::DeviceToken> token;
        std::string error;
    };
    // Uses a new service object each time, as a new launch would, so nothing is carried over in
    // the object itself. The handler writes to a local and has to run before the registration call
    // returns.
    static Answer registerOnce()
    {
        Answer answer;
        DesktopPushService().registerForRemoteNotifications(7, [&](auto token, std::string error) {
            answer = {std::move(token), std::move(error)};
        });
        return answer;
    }

    testsupport::TemporaryFolder folder_;
};

TEST_F(DesktopPushServiceTest, TheFirstRegistrationMakesTheTokenAndEveryLaterOneGivesItAgain)
{
    auto first = registerOnce();
    ASSERT_TRUE(first.token) << first.error;
    // Each byte takes two digits in the file, hence the 64 digits counted below.
    EXPECT_EQ(first.token->bytes().size(), 32u);
    auto kept = base::FileManager::contentsAtPath(tokenFile());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 65u) << "64 hexadecimal digits and a line end";

    auto later = registerOnce();
    ASSERT_TRUE(later.token);
    EXPECT_EQ(*later.token, *first.token);
    EXPECT_EQ(base::FileManager::contentsAtPath(tokenFile()), kept) << "the file is only read";
}

TEST_F(DesktopPushServiceTest, AFileHoldingNoTokenIsReplacedByANewOne)
{
    base::FileManager::createDirectory(configFolder(), true);
    // Four ways to be no token: the right length but not hexadecimal, too short, too long, and
    // empty.
    for (std::string damaged : {std::string(64, 'g'), std::string("0a1b2c"), std::string(66, 'a'), std::string()}) {
        SCOPED_TRACE(damaged);
        testsupport::writeFile(tokenFile(), damaged);
        auto answer = registerOnce();
        ASSERT_TRUE(answer.token) << answer.error;
        EXPECT_EQ(answer.token->bytes().size(), 32u);
        // Asking again shows that the replacement was kept and not only handed out once.
        EXPECT_EQ(registerOnce().token, answer.token);
    }
}

TEST_F(DesktopPushServiceTest, ATokenThatCannotBeKeptFailsTheRegistrationWithTheReason)
{
    // A file where the configuration folder's parent should be.
    testsupport::writeFile(folder_.path() + "/config", "in the way");
    // The configuration folder cannot be made below a plain file, so the token has nowhere to go
    // and must not be handed out; the error names the file it was meant for.
    auto answer = registerOnce();
    EXPECT_FALSE(answer.token);
    EXPECT_NE(answer.error.find(tokenFile()), std::string::npos) << answer.error;
}

} // namespace
