#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/ui/alerts/AlertViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class Clock;
}
namespace ui {
class AlertView;
}

namespace services {

// Asks the user, once, to rate the application in the store. The application configures it and
// tells it of every use:
//
//   auto& prompt = services::RatingPrompt::shared();
//   prompt.setApplicationName("Name");                       // shown in the alert's texts
//   prompt.setStoreURL("itms-apps://host/...?id=123");       // opened by the rate button
//   prompt.appLaunched(true);                                // at launch
//   prompt.appEnteredForeground(true);                       // at every return to the foreground
//
// Each of the two counts one use (the first ever also dates the first use). With prompting
// allowed, it shows its alert once at least 5 days have passed since the first use and at least 6
// uses are counted, while the network is reachable (NetworkReachability), no alert of its own is
// on screen and the user has neither rated nor declined. The alert's buttons: cancel (index 0)
// "No, Thanks" never asks again; "Rate NAME" opens the store link (LinkOpener) and never asks
// again; "Remind me later" asks again once 1 day has passed (the counts and dates stay).
//
// Its counts and dates live in "rating-prompt.plist" of the configuration folder
// (base::StandardPaths), written atomically at every change; an unreadable file counts as a
// first use. Dates are seconds since 1970 from its clock (setClock).
class RatingPrompt : public ui::AlertViewDelegate {
public:
    static constexpr double kDaysUntilPrompt = 5;
    static constexpr int kUsesUntilPrompt = 6;
    static constexpr double kDaysBeforeReminding = 1;
    static constexpr double kSecondsPerDay = 24 * 60 * 60;
    static constexpr const char* kFileName = "rating-prompt.plist";

    // The alert's texts; every "%@" takes the application name.
    struct Texts {
        std::string title = "Rate %@";
        std::string message = "If you enjoy using %@, would you mind taking a moment to rate it? "
                              "It won't take more than a minute. Thanks for your support!";
        std::string cancelButton = "No, Thanks";
        std::string rateButton = "Rate %@";
        std::string remindButton = "Remind me later";
    };

    static RatingPrompt& shared();

    void setApplicationName(std::string name);
    void setStoreURL(std::string url);
    void setTexts(Texts texts);
    // A clock whose now() is seconds since 1970 (the headless host's virtual clock, a test's);
    // null: the system's wall clock.
    void setClock(std::shared_ptr<const base::Clock> clock);

    void appLaunched(bool canPromptForRating);
    void appEnteredForeground(bool canPromptForRating);

    // What is kept, as it stands (read from the file when not read yet).
    struct Counters {
        std::optional<double> firstUseDate;
        int useCount = 0;
        std::optional<double> reminderRequestDate;
        bool declined = false;
        bool rated = false;
        bool operator==(const Counters&) const = default;
    };
    Counters counters();
    // Whether its alert is on screen now.
    bool isShowingPrompt() const { return alert_ != nullptr; }
    // Forgets what was read and what is configured, and takes away an alert on screen: the next
    // use reads the file again, as a new process would (hosts starting again, tests).
    void reset();

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void didDismissWithButtonIndex(ui::AlertView& alert, int index) override;

private:
    RatingPrompt() = default;
    void countUse(bool canPromptForRating);
    bool conditionsMet(double now) const;
    void showPrompt();
    double now() const;
    std::string filled(const std::string& format) const;
    std::string filePath() const;
    void load();
    void save() const;

    std::string applicationName_;
    std::string storeURL_;
    Texts texts_;
    std::shared_ptr<const base::Clock> clock_;
    std::optional<Counters> counters_;
    std::shared_ptr<ui::AlertView> alert_;
};

} // namespace services
