/*
 * Follows a push registration from the application to the service and its answer back to the
 * delegate. HeldPushService keeps the completion instead of calling it, so a test can answer late,
 * from another thread or after a reset. The answer is queued on the main run loop, and the
 * delegate hears of it in runPending, so each test answers first, runs the loop and then reads
 * what RecordingDelegate noted.
 */
#include "platform/base/RunLoop.h"
#include "platform/services/DeviceToken.h"
#include "platform/services/PushService.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps what it was asked, so that the test answers when and from where it likes.
class HeldPushService : public services::PushService {
public:
    void registerForRemoteNotifications(int types, Completion done) override
    {
        askedTypes.push_back(types);
        // A second request replaces the completion of the first, so a test answers the latest one.
        pending = std::move(done);
    }

    std::vector<int> askedTypes;
    Completion pending;
};

class RecordingDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application&) override { return true; }
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const services::DeviceToken& token) override
    {
        onMainThread.push_back(base::RunLoop::main().isMainThread());
        tokens.push_back(token.description());
    }
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error) override
    {
        onMainThread.push_back(base::RunLoop::main().isMainThread());
        errors.push_back(error);
    }

    std::vector<std::string> tokens;
    std::vector<std::string> errors;
    // Gets one entry per answer, token or error alike, so comparing it with {true} also proves
    // that there was exactly one.
    std::vector<bool> onMainThread;
};

class RemoteNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base::RunLoop::main().reset();
        // The delegate's thread check compares with this thread, the one that runs the test body
        // and runPending.
        base::RunLoop::main().adoptCurrentThreadAsMain();
        application.reset();
        application.setDelegate(delegate);
        services::PushService::install(service);
    }
    void TearDown() override
    {
        services::PushService::install(nullptr);
        application.reset();
        base::RunLoop::main().reset();
    }

    // The shared instance outlives each test, which is why it is reset on both sides.
    ui::Application& application = ui::Application::shared();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<HeldPushService> service = std::make_shared<HeldPushService>();
};

TEST(DeviceTokenTest, DescriptionIsLowercaseHexInGroupsOfFourBytesWithinBrackets)
{
    std::string bytes;
    // The cast keeps the low byte: i = 10 gives 0xfa, and i = 11 gives 0x103, stored as 03.
    for (int i = 0; i < 32; ++i)
        bytes += static_cast<char>(i * 9 + 0xa0);
    EXPECT_EQ(services::DeviceToken(bytes).description(),
              "<a0a9b2bb c4cdd6df e8f1fa03 0c151e27 3039424b 545d666f 78818a93 9ca5aeb7>");
    // Five bytes leave a last group of one, written without padding.
    EXPECT_EQ(services::DeviceToken(std::string("\x01\x02\x03\x04\xff", 5)).description(), "<01020304 ff>");
    EXPECT_EQ(services::DeviceToken("").description(), "<>");
}

TEST_F(RemoteNotificationTest, AnAnswerGivenAtOnceReachesTheDelegateOnlyAfterTheCallerReturned)
{
    application.registerForRemoteNotificationTypes(7);
    ASSERT_EQ(service->askedTypes, std::vector<int>{7});
    service->pending(services::DeviceToken("\x12\x34\x56\x78\x9a"), {});
    EXPECT_TRUE(delegate->tokens.empty()) << "told in the middle of the caller's work";

    base::RunLoop::main().runPending();
    EXPECT_EQ(delegate->tokens, std::vector<std::string>{"<12345678 9a>"});
    EXPECT_TRUE(delegate->errors.empty());
}

TEST_F(RemoteNotificationTest, AFailureAnsweredFromAnotherThreadArrivesOnTheMainThread)
{
    application.registerForRemoteNotificationTypes(4);
    // The thread has its own copy of the completion, and join makes sure the answer is queued
    // before the loop runs. No token means failure, and the text then reaches the error callback.
    std::thread([done = service->pending] { done(std::nullopt, "no push service here"); }).join();
    base::RunLoop::main().runPending();
    EXPECT_EQ(delegate->errors, std::vector<std::string>{"no push service here"});
    EXPECT_TRUE(delegate->tokens.empty());
    EXPECT_EQ(delegate->onMainThread, std::vector<bool>{true});
}

TEST_F(RemoteNotificationTest, WithoutAPushServiceOrAfterAResetNobodyIsTold)
{
    services::PushService::install(nullptr);
    application.registerForRemoteNotificationTypes(7);
    base::RunLoop::main().runPending();

    // An answer that comes after the application was started again belongs to nobody.
    services::PushService::install(service);
    application.registerForRemoteNotificationTypes(7);
    application.reset();
    auto next = std::make_shared<RecordingDelegate>();
    application.setDelegate(next);
    // This completion belongs to the registration made before the reset, so neither the old
    // delegate nor the new one may hear of it.
    service->pending(services::DeviceToken("\x01"), {});
    base::RunLoop::main().runPending();

    EXPECT_TRUE(delegate->tokens.empty() && delegate->errors.empty());
    EXPECT_TRUE(next->tokens.empty() && next->errors.empty());
}

} // namespace
