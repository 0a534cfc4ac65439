// The device's push token reaches the content server at launch, without holding the launch up.

#include "core/AppPreference.h"
#include "core/AppSettings.h"
#include "core/PindrelAppDelegate_iPhone.h"
#include "core/Upgrade.h"
#include "platform/base/BackgroundActivity.h"
#include "platform/base/FileManager.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/PropertyList.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/PushService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/support/AppFixture.h"
#include "tools/content-server/ContentServer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

using testsupport::AppFixture;

namespace {

constexpr int kStoreIdentifier = 4711;
// The token below as the server must receive it: its hexadecimal digits, nothing else.
constexpr const char* kCleanedToken = "030a11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dc";

// Answers every registration at once, with one fixed 32-byte token or with an error.
class FixedPushService : public services::PushService {
public:
    explicit FixedPushService(std::optional<std::string> error = std::nullopt) : error_(std::move(error)) {}
    void registerForRemoteNotifications(int types, Completion done) override
    {
        askedTypes = types;
        if (error_)
            return done(std::nullopt, *error_);
        std::string bytes;
        for (int i = 0; i < 32; ++i)
            bytes += static_cast<char>(i * 7 + 3);
        done(services::DeviceToken(bytes), {});
    }
    int askedTypes = 0;

private:
    std::optional<std::string> error_;
};

class PushRegistration : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // At the current data version: the launch builds the main screen at once.
        AppPreference::sharedAppPreference().putValue(Upgrade::kCurrentVersion, "CURRENT_VERSION");
        base::StandardPaths::setConfigurationDirectory(config_.path());
        ASSERT_TRUE(base::PropertyList::writeXmlFile(bundleDir() + "/settings.plist",
                                                     base::PropertyDictionary{{"StoreIdentifier", kStoreIdentifier}}));
        server_ = std::make_unique<contentserver::ContentServer>(content_.path());
        server_->setPushLogPath(pushLogPath());
        ASSERT_TRUE(server_->start());
        base::LaunchSettings::setContentServerURL(server_->baseURL());
        AppSettings::reload();
        session_ = std::make_unique<host::HeadlessSession>();
    }
    void TearDown() override
    {
        server_->releaseStalls();
        session_.reset();
        delegate_.reset();
        services::PushService::install(nullptr);
        server_.reset();
        base::LaunchSettings::setContentServerURL(std::nullopt);
        base::StandardPaths::setConfigurationDirectory({});
        AppSettings::reload();
        AppFixture::TearDown();
    }

    std::string pushLogPath() const { return content_.path() + "/push.log"; }
    std::string pushLog() const { return base::FileManager::contentsAtPath(pushLogPath()).value_or(""); }

    // The server logs a registration before it answers, and the client posts the answer's headers
    // to the main thread: each post wakes the wait, so the loop ends as soon as the log is there.
    bool waitForRegistrationAtServer() const
    {
        for (int wait = 0; wait < 500 && pushLog().empty(); ++wait) {
            base::BackgroundActivity::waitForChange(std::chrono::milliseconds(20));
            base::RunLoop::main().runPending();
        }
        return !pushLog().empty();
    }

    testsupport::TemporaryFolder content_;
    testsupport::TemporaryFolder config_;
    std::unique_ptr<contentserver::ContentServer> server_;
    std::unique_ptr<host::HeadlessSession> session_;
    std::shared_ptr<PindrelAppDelegate_iPhone> delegate_ = std::make_shared<PindrelAppDelegate_iPhone>();
};

TEST_F(PushRegistration, LaunchRegistersTheCleanedTokenWithTheStoreIdentifier)
{
    auto service = std::make_shared<FixedPushService>();
    services::PushService::install(service);
    session_->launch(delegate_);
    EXPECT_EQ(service->askedTypes, 7) << "badge, sound and alert";
    std::string log = pushLog();
    EXPECT_NE(log.find(" appid=4711 token=" + std::string(kCleanedToken) + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one registration: " << log;
}

TEST_F(PushRegistration, AStallingServerHoldsUpNeitherTheLaunchNorTheScreen)
{
    services::PushService::install(std::make_shared<FixedPushService>());
    server_->setFault("apns/register_push_device.php", contentserver::Fault::Stall);
    testsupport::LogCapture log;
    auto& application = ui::Application::shared();
    application.setDelegate(delegate_);

    application.launch();
    application.becomeActive();
    base::RunLoop::main().runPending(); // the token arrives and the request starts
    // Launched, with the screen up: the server holds the answer back and the request's time-out
    // runs on the clock, which stands still, so a launch that waited for it would not have returned.
    ASSERT_TRUE(delegate_->navController());
    EXPECT_EQ(delegate_->navController()->view()->window(), delegate_->window().get());

    // The server has the registration and keeps the answer back until the request gives up on
    // its own, and nobody hears of it.
    ASSERT_TRUE(waitForRegistrationAtServer());
    base::RunLoop::main().advance(session_->clock(), net::HttpRequest::kDefaultTimeOutSeconds + 1, 0.2);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("register"), std::string::npos) << line;
}

TEST(CleanedDeviceToken, KeepsOnlyWhatLiesBetweenTheBracketsWithoutSpaces)
{
    const struct {
        const char* description;
        const char* cleaned;
    } cases[] = {
        {"<0a1b2c3d 4e5f6071 8293>", "0a1b2c3d4e5f60718293"},
        {"0a1b2c3d 4e5f", "0a1b2c3d4e5f"}, // no brackets
        {"<>", ""},
        {"<   >", ""}, // inner spaces only
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PindrelAppDelegate::cleanedDeviceToken(c.description), c.cleaned) << '"' << c.description << '"';
}

TEST_F(PushRegistration, AFailedRegistrationIsOnlyLogged)
{
    services::PushService::install(std::make_shared<FixedPushService>("no push service on this device"));
    testsupport::LogCapture log;
    session_->launch(delegate_);
    EXPECT_TRUE(log.contains("Fail to register for remote notifications: no push service on this device"));
    EXPECT_EQ(pushLog(), "");
    EXPECT_TRUE(server_->requestLog().empty());
}

} // namespace
