// Notifications: the badge is cleared at launch, activation and every notification; the alert
// shows only while the application is in front.

#include "core/AppPreference.h"
#include "core/PindrelAppDelegate_iPhone.h"
#include "core/Upgrade.h"
#include "platform/base/PropertyValue.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/services/RatingPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalPanelQueue.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

namespace {

base::PropertyValue payload(base::PropertyDictionary root)
{
    return base::PropertyValue(std::move(root));
}

// The badge of 3 differs from the zero the tests expect on the icon, so a payload badge that was
// applied and left standing would fail them.
base::PropertyValue withAlert(const std::string& text)
{
    return payload({{"aps", base::PropertyDictionary{{"alert", text}, {"badge", 3}}}});
}

class Notifications : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // At the current data version, so that the launch builds the interface at once.
        AppPreference::sharedAppPreference().putValue(Upgrade::kCurrentVersion, Upgrade::kVersionKey);
        session_ = std::make_unique<host::HeadlessSession>();
        // The simulated person runs on the session's clock, so the session has to exist first;
        // TearDown drops the two in the opposite order.
        person_ = std::make_unique<host::EventSynthesizer>(session_->clock());
    }
    void TearDown() override
    {
        person_.reset();
        session_.reset();
        delegate_.reset();
        AppFixture::TearDown();
    }

    void launchWithBadge(int badge)
    {
        // Set before the launch, so that a zero read afterwards shows that the launch cleared it.
        app().setApplicationIconBadgeNumber(badge);
        delegate_ = std::make_shared<PindrelAppDelegate_iPhone>();
        session_->launch(delegate_);
    }
    static ui::Application& app() { return ui::Application::shared(); }
    static ui::AlertView* shownAlert()
    {
        // Null both when no panel is up and when the visible panel is not an alert, so callers
        // assert on it before use.
        return dynamic_cast<ui::AlertView*>(ui::ModalPanelQueue::shared().visiblePanel());
    }
    static std::size_t alertsShownOrWaiting()
    {
        // Waiting panels count too: a second alert would queue behind the first, where
        // shownAlert() does not see it.
        return (ui::ModalPanelQueue::shared().visiblePanel() ? 1 : 0) + ui::ModalPanelQueue::shared().waitingCount();
    }
    void receive(const base::PropertyValue& notification, int badgeBefore)
    {
        // A non-zero badge goes on first, otherwise the zero expected afterwards would prove
        // nothing.
        app().setApplicationIconBadgeNumber(badgeBefore);
        app().receiveRemoteNotification(notification);
        person_->wait(0.5);
    }

    std::unique_ptr<host::HeadlessSession> session_;
    std::unique_ptr<host::EventSynthesizer> person_;
    std::shared_ptr<PindrelAppDelegate_iPhone> delegate_;
};

TEST_F(Notifications, BadgeIsClearedAtLaunchAndAtEveryActivationAndTheRatingPromptCountsBoth)
{
    launchWithBadge(5);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(services::RatingPrompt::shared().counters().useCount, 1);
    app().resignActive();
    app().enterBackground();
    // The badge returns while the application is in the background, so the zero below belongs to
    // the way back to the front. The use count goes from 1 at launch to 2 here.
    app().setApplicationIconBadgeNumber(2);
    app().enterForeground();
    app().becomeActive();
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(services::RatingPrompt::shared().counters().useCount, 2);
}

TEST_F(Notifications, InFrontOneAlertWithTheAlertTextOtherwiseNoneAndTheBadgeClearedAlways)
{
    launchWithBadge(0);
    receive(withAlert("Night sky backgrounds are here"), 4);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    ASSERT_EQ(alertsShownOrWaiting(), 1u);
    ui::AlertView* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "New Resource is available");
    EXPECT_EQ(alert->message(), "Night sky backgrounds are here");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "OK");
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    person_->wait(0.5);
    EXPECT_EQ(alertsShownOrWaiting(), 0u);

    // Inactive comes before background, and both must hold the alert back. Nothing is dismissed
    // between the two notifications, so the one count at the end covers both.
    app().resignActive();
    receive(withAlert("Not while inactive"), 3);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    app().enterBackground();
    receive(withAlert("Not in the background"), 6);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(alertsShownOrWaiting(), 0u);
}

TEST_F(Notifications, PayloadWithoutAlertTextShowsAnEmptyMessage)
{
    launchWithBadge(0);
    // The text is missing at a different depth each time: no aps, aps without alert, aps that is
    // text, and a root that is no dictionary.
    const base::PropertyValue payloads[] = {
        payload({{"other", "value"}}),
        payload({{"aps", base::PropertyDictionary{{"badge", 1}}}}),
        payload({{"aps", "not a dictionary"}}),
        base::PropertyValue("not a dictionary at all"),
    };
    for (const auto& notification : payloads) {
        receive(notification, 1);
        ui::AlertView* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "New Resource is available");
        EXPECT_EQ(alert->message(), "");
        // Dismissed before the next payload arrives; otherwise the next alert would wait behind
        // this one and shownAlert() would return the old one.
        alert->dismissWithClickedButtonIndex(0, false);
        person_->wait(0.5);
    }
}

} // namespace
