/*
 * Counts the application's uses, keeps the counts in a property list and asks for a rating once
 * enough days and uses have passed. Both entry points go through countUse, which loads, counts,
 * saves and then may show the alert. The alert's click records the answer and its dismissal
 * releases it. Code that touches counters_ relies on load() having run first, and a set alert_
 * means that a prompt is still open.
 */
#include "platform/services/RatingPrompt.h"

#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"
#include "platform/base/PropertyList.h"
#include "platform/base/StandardPaths.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/alerts/AlertView.h"

#include <chrono>

namespace services {

namespace {

// Property-list dates count from 2001-01-01, the clock from 1970-01-01.
constexpr double kReferenceDateSince1970 = 978307200;

constexpr const char* kFirstUseDate = "firstUseDate";
constexpr const char* kUseCount = "useCount";
constexpr const char* kReminderRequestDate = "reminderRequestDate";
constexpr const char* kDeclined = "declined";
constexpr const char* kRated = "rated";

// These follow the order in which showPrompt passes the buttons: cancel, rate, remind. Changing
// one order without the other would record the wrong answer.
enum ButtonIndex { kCancelIndex = 0, kRateIndex = 1, kRemindIndex = 2 };

// A missing key and a value of another type both read as no date. A stored 0 comes back as
// 978307200, in the clock's terms.
std::optional<double> dateIn(const base::PropertyDictionary& dictionary, const char* key)
{
    auto found = dictionary.find(key);
    if (found == dictionary.end())
        return std::nullopt;
    if (auto date = found->second.as<base::PropertyDate>())
        return date->secondsSinceReferenceDate + kReferenceDateSince1970;
    return std::nullopt;
}

bool flagIn(const base::PropertyDictionary& dictionary, const char* key)
{
    auto found = dictionary.find(key);
    auto flag = found == dictionary.end() ? nullptr : found->second.as<bool>();
    return flag && *flag;
}

// Anything outside 1 to 2^30 - 1 reads as 0, which keeps the narrowing to int exact and leaves
// countUse ample room to increment.
int countIn(const base::PropertyDictionary& dictionary, const char* key)
{
    auto found = dictionary.find(key);
    auto count = found == dictionary.end() ? nullptr : found->second.as<std::int64_t>();
    return count && *count > 0 && *count < std::int64_t(1) << 30 ? int(*count) : 0;
}

base::PropertyValue dateValue(double secondsSince1970)
{
    return base::PropertyDate{secondsSince1970 - kReferenceDateSince1970};
}

} // namespace

RatingPrompt& RatingPrompt::shared()
{
    static RatingPrompt prompt;
    return prompt;
}

void RatingPrompt::setApplicationName(std::string name)
{
    applicationName_ = std::move(name);
}

void RatingPrompt::setStoreURL(std::string url)
{
    storeURL_ = std::move(url);
}

void RatingPrompt::setTexts(Texts texts)
{
    texts_ = std::move(texts);
}

// Null goes back to the system clock.
void RatingPrompt::setClock(std::shared_ptr<const base::Clock> clock)
{
    clock_ = std::move(clock);
}

void RatingPrompt::appLaunched(bool canPromptForRating)
{
    countUse(canPromptForRating);
}

void RatingPrompt::appEnteredForeground(bool canPromptForRating)
{
    countUse(canPromptForRating);
}

RatingPrompt::Counters RatingPrompt::counters()
{
    load();
    return *counters_;
}

// Clears what is in memory only: the file stays, and the next load() reads the counts from it
// again.
void RatingPrompt::reset()
{
    if (alert_) {
        // alert_ is emptied and the delegate cleared before the dismissal, so closing with the
        // cancel button is not recorded as the user declining. The local pointer keeps the alert
        // alive until then.
        auto alert = std::move(alert_);
        alert->setDelegate(static_cast<ui::AlertViewDelegate*>(nullptr));
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    }
    applicationName_.clear();
    storeURL_.clear();
    texts_ = Texts();
    clock_.reset();
    counters_.reset();
}

void RatingPrompt::countUse(bool canPromptForRating)
{
    load();
    double time = now();
    // The first use starts the waiting period, so on that use no time has passed yet.
    if (!counters_->firstUseDate)
        counters_->firstUseDate = time;
    ++counters_->useCount;
    // Saved before any prompt, so this use is kept even if the application ends while the alert is
    // open.
    save();
    // The host's reachability check comes last, so it runs only when a prompt is otherwise due.
    if (canPromptForRating && conditionsMet(time) && NetworkReachability::isReachable())
        showPrompt();
}

bool RatingPrompt::conditionsMet(double now) const
{
    const Counters& kept = *counters_;
    if (kept.declined || kept.rated || alert_)
        return false;
    // A clock set back to before the first use gives a negative difference, which also counts as
    // too early.
    if (now - kept.firstUseDate.value_or(now) < kDaysUntilPrompt * kSecondsPerDay)
        return false;
    if (kept.useCount < kUsesUntilPrompt)
        return false;
    // Without a reminder request this passes at once. Otherwise the wait runs from the latest
    // request, since each new one overwrites the date; the uses go on counting meanwhile.
    return !kept.reminderRequestDate || now - *kept.reminderRequestDate >= kDaysBeforeReminding * kSecondsPerDay;
}

void RatingPrompt::showPrompt()
{
    alert_ = std::make_shared<ui::AlertView>(filled(texts_.title), filled(texts_.message), this, texts_.cancelButton,
                                             std::vector<std::string>{filled(texts_.rateButton), texts_.remindButton});
    alert_->show();
}

void RatingPrompt::clickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // A click from an alert that is no longer the current one, such as one dropped by reset(),
    // changes nothing.
    if (&alert != alert_.get())
        return;
    load();
    if (index == kCancelIndex) {
        counters_->declined = true;
    } else if (index == kRateIndex) {
        // Choosing to rate settles the matter even when the store page does not open: the failure
        // is logged and the user is not asked again.
        counters_->rated = true;
        if (!LinkOpener::openURL(storeURL_))
            base::Log::line("cannot open the store page " + storeURL_);
    } else if (index == kRemindIndex) {
        counters_->reminderRequestDate = now();
    }
    save();
}

// Until this runs alert_ stays set, and conditionsMet refuses a second prompt.
void RatingPrompt::didDismissWithButtonIndex(ui::AlertView& alert, int)
{
    if (&alert == alert_.get())
        alert_.reset();
}

double RatingPrompt::now() const
{
    if (clock_)
        return clock_->now();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string RatingPrompt::filled(const std::string& format) const
{
    static const std::string kPlaceholder = "%@";
    std::string text = format;
    // The search resumes after the inserted name, so a name that itself contains "%@" cannot loop
    // forever. "Rate %@" with "Chess" is replaced at 5 and searched again from 10.
    for (auto at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + applicationName_.size()))
        text.replace(at, kPlaceholder.size(), applicationName_);
    return text;
}

std::string RatingPrompt::filePath() const
{
    return base::Path::join(base::StandardPaths::configurationDirectory(), kFileName);
}

// Read once; a file that is missing, damaged or of another shape starts the counts afresh.
void RatingPrompt::load()
{
    if (counters_)
        return;
    // Set before reading, so that each early return leaves usable zero counts and a failed read is
    // not repeated on every call.
    counters_ = Counters();
    auto value = base::PropertyList::readFile(filePath());
    auto dictionary = value ? value->as<base::PropertyDictionary>() : nullptr;
    if (!dictionary)
        return;
    counters_->firstUseDate = dateIn(*dictionary, kFirstUseDate);
    counters_->useCount = countIn(*dictionary, kUseCount);
    counters_->reminderRequestDate = dateIn(*dictionary, kReminderRequestDate);
    counters_->declined = flagIn(*dictionary, kDeclined);
    counters_->rated = flagIn(*dictionary, kRated);
}

// A failed write is logged and the counts go on in memory: the next change tries again.
void RatingPrompt::save() const
{
    base::PropertyDictionary dictionary;
    // A date that is not set gets no key, which dateIn reads back as no date.
    if (counters_->firstUseDate)
        dictionary[kFirstUseDate] = dateValue(*counters_->firstUseDate);
    dictionary[kUseCount] = counters_->useCount;
    if (counters_->reminderRequestDate)
        dictionary[kReminderRequestDate] = dateValue(*counters_->reminderRequestDate);
    dictionary[kDeclined] = counters_->declined;
    dictionary[kRated] = counters_->rated;
    std::string folder = base::StandardPaths::configurationDirectory();
    std::string error;
    // The folder is made first, and if that fails the write is not attempted.
    if (!base::FileManager::createDirectory(folder, true, &error)
        || !base::PropertyList::writeXmlFile(filePath(), base::PropertyValue(dictionary)))
        base::Log::line("cannot keep the rating prompt's counts in " + filePath());
}

} // namespace services
