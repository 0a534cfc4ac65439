// The rating prompt on virtual dates: when it asks, what each answer does, and what it keeps.

#include "platform/base/AtomicFile.h"
#include "platform/base/PropertyList.h"
#include "platform/base/VirtualClock.h"
#include "platform/host/headless/HeadlessLinkOpener.h"
#include "platform/host/headless/HeadlessReachability.h"
#include "platform/services/RatingPrompt.h"
#include "tests/platform/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using services::RatingPrompt;

constexpr double kDay = RatingPrompt::kSecondsPerDay;
// Seconds of the session's clock, which drives the alert's animation; the prompt's dates do not
// move with it.
constexpr double kAlertSettle = 1;
const std::string kStoreLink = "itms-apps://store.example/app?id=42";

// Two clocks are at work: dates_ is moved by hand and counts the days, while the synthesizer runs
// the session's clock for alerts and taps. Waiting for an alert therefore never brings the prompt
// nearer to its day limit.
class RatingPromptTest : public servicestest::ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        configure();
    }

    // As a new process over the same configuration folder, on the same dates; atLaunch runs in
    // its launch, configured.
    void restartApplication(std::function<void()> atLaunch = {})
    {
        // Configuring comes first inside the launch, because atLaunch may call appLaunched, which
        // needs the name, the store link and the clock.
        restart([this, atLaunch] {
            configure();
            if (atLaunch)
                atLaunch();
        });
    }

    void configure()
    {
        auto& prompt = RatingPrompt::shared();
        prompt.setApplicationName("Example");
        prompt.setStoreURL(kStoreLink);
        // The same clock object is handed over after each restart, so dates run on from where they
        // were.
        prompt.setClock(dates_);
    }

    // One return to the foreground; true when the prompt is on screen afterwards.
    bool use(bool canPrompt = true)
    {
        RatingPrompt::shared().appEnteredForeground(canPrompt);
        synthesizer().wait(kAlertSettle);
        return RatingPrompt::shared().isShowingPrompt();
    }

    // Six uses over five days: the prompt shows at the last.
    void meetTheConditions()
    {
        // All uses but the last fall on the first day and must not ask. With a limit of six, five
        // uses pass quietly, the date moves five days, and the sixth use asks.
        for (int i = 0; i < RatingPrompt::kUsesUntilPrompt - 1; ++i)
            ASSERT_FALSE(use());
        dates_->advance(RatingPrompt::kDaysUntilPrompt * kDay);
        ASSERT_TRUE(use());
    }

    void answer(const std::string& button)
    {
        auto* view = synthesizer().findVisibleView(button);
        ASSERT_NE(view, nullptr) << button;
        synthesizer().tapView(*view);
        // The alert needs time to leave before the prompt can be expected to report that it is no
        // longer showing.
        synthesizer().wait(kAlertSettle);
        ASSERT_FALSE(RatingPrompt::shared().isShowingPrompt());
    }

    std::string counterFile() const { return configFolder() + "/" + RatingPrompt::kFileName; }

    std::shared_ptr<base::VirtualClock> dates_ = std::make_shared<base::VirtualClock>(1.8e9);
};

TEST_F(RatingPromptTest, AsksOnlyOnceFiveDaysAndSixUsesHavePassed)
{
    struct Case {
        double days;
        int uses;
        bool canPrompt;
        bool asks;
    };
    // Each of the first three rows fails on one condition alone: the days, the uses, or the
    // caller's permission. The fourth meets both limits exactly, so five days and six uses are
    // enough, and the last shows that a long gap does not stop the question.
    const Case cases[] = {
        {4.99, 12, true, false},
        {5, 5, true, false},
        {5, 6, false, false},
        {5, 6, true, true},
        {40, 6, true, true},
    };
    for (const auto& c : cases) {
        // The counters live in this file, so removing it before the restart makes each case begin
        // at zero.
        std::filesystem::remove(counterFile());
        restartApplication();
        // Makes one use fewer than the case names; the last one comes after the date has moved.
        // For 5 days and 6 uses that is five uses, the jump, then the sixth.
        for (int i = 1; i < c.uses; ++i)
            ASSERT_FALSE(use()) << "use " << i;
        dates_->advance(c.days * kDay);
        EXPECT_EQ(use(c.canPrompt), c.asks) << c.days << " days, " << c.uses << " uses";
    }
}

TEST_F(RatingPromptTest, TheAlertNamesTheApplication)
{
    meetTheConditions();
    for (const char* text : {"Rate Example", "No, Thanks", "Remind me later",
                             "If you enjoy using Example, would you mind taking a moment to rate it? It won't take "
                             "more than a minute. Thanks for your support!"})
        EXPECT_TRUE(synthesizer().findVisibleView(text)) << text;
    // Another return to the foreground while the alert is still up, which must not queue a second
    // one.
    use();
    answer("Remind me later");
    EXPECT_FALSE(synthesizer().findVisibleView("Rate Example")) << "no second alert waited behind the first";
}

TEST_F(RatingPromptTest, AsksAtALaunchBeforeTheWindowIsShown)
{
    for (int i = 1; i < RatingPrompt::kUsesUntilPrompt; ++i)
        use();
    dates_->advance(5 * kDay);
    // Only five uses have been counted so far, so the launch itself must count as the sixth for
    // the alert to appear.
    restartApplication([] { RatingPrompt::shared().appLaunched(true); });
    synthesizer().wait(kAlertSettle);
    EXPECT_TRUE(synthesizer().findVisibleView("Rate Example"));
    answer("Rate Example");
    EXPECT_EQ(host::HeadlessLinkOpener::installed()->openedURLs(), std::vector<std::string>{kStoreLink});
}

TEST_F(RatingPromptTest, RemindMeLaterAsksAgainADayLater)
{
    meetTheConditions();
    answer("Remind me later");
    // One minute short of a day after the answer does not ask. The further 60 seconds make exactly
    // one day, which does.
    dates_->advance(kDay - 60);
    EXPECT_FALSE(use());
    dates_->advance(60);
    EXPECT_TRUE(use());
}

TEST_F(RatingPromptTest, NoThanksNeverAsksAgainNotEvenAfterARestart)
{
    meetTheConditions();
    answer("No, Thanks");
    dates_->advance(30 * kDay);
    EXPECT_FALSE(use());
    // The restart shows that the refusal was written to the file and not just remembered, and the
    // launch path must respect it as well as the foreground one.
    restartApplication();
    RatingPrompt::shared().appLaunched(true);
    synthesizer().wait(kAlertSettle);
    EXPECT_FALSE(RatingPrompt::shared().isShowingPrompt());
    EXPECT_TRUE(host::HeadlessLinkOpener::installed()->openedURLs().empty());
}

TEST_F(RatingPromptTest, RateOpensTheStorePageAndNeverAsksAgain)
{
    meetTheConditions();
    answer("Rate Example");
    EXPECT_EQ(host::HeadlessLinkOpener::installed()->openedURLs(), std::vector<std::string>{kStoreLink});
    dates_->advance(30 * kDay);
    EXPECT_FALSE(use());
}

TEST_F(RatingPromptTest, WaitsForTheNetwork)
{
    for (int i = 1; i < RatingPrompt::kUsesUntilPrompt; ++i)
        use();
    dates_->advance(6 * kDay);
    host::HeadlessReachability::setReachable(false);
    // The days and uses are met here, so only the network holds the prompt back. The date does not
    // move before the next use, which asks at once.
    EXPECT_FALSE(use());
    host::HeadlessReachability::setReachable(true);
    EXPECT_TRUE(use());
}

TEST_F(RatingPromptTest, CountsSurviveARestartAndADamagedFileStartsAfresh)
{
    // Three uses on two dates: the count must be 3, while the first use date stays at the clock's
    // starting value.
    use();
    dates_->advance(kDay);
    use();
    use();
    restartApplication();
    auto kept = RatingPrompt::shared().counters();
    EXPECT_EQ(kept.useCount, 3);
    ASSERT_TRUE(kept.firstUseDate);
    EXPECT_DOUBLE_EQ(*kept.firstUseDate, 1.8e9);

    // Five days after the first use, the sixth use asks, though three of them were before the restart.
    dates_->advance(4 * kDay);
    // One day before the restart and four after make five, and these are the fourth, fifth and
    // sixth uses.
    EXPECT_FALSE(use());
    EXPECT_FALSE(use());
    EXPECT_TRUE(use());

    // Three kinds of damage: XML cut off midway, bytes that are no property list, and a
    // well-formed list whose root is an array instead of a dictionary.
    for (const std::string damage : {"<?xml version=\"1.0\"?><plist><dict><key>useCount", "\x01\x02garbage",
                                     "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"}) {
        ASSERT_TRUE(base::AtomicFile::write(counterFile(), damage));
        restartApplication();
        EXPECT_EQ(RatingPrompt::shared().counters(), RatingPrompt::Counters()) << damage;
        // The first use after the damage counts as 1 and replaces the file with one that can be
        // read again.
        EXPECT_FALSE(use());
        EXPECT_EQ(RatingPrompt::shared().counters().useCount, 1);
        EXPECT_TRUE(base::PropertyList::readFile(counterFile())) << "written whole again";
    }
}

} // namespace
