/*
 * Checks how DateFormatter turns one instant into text by its pattern, locale and time zone, and
 * that the language variables of the process do not override the locale. Most checks use a new
 * formatter through formatted(); one test keeps a single formatter to show that later changes of
 * pattern and zone take effect.
 */
#include "platform/base/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using base::DateFormatter;
using namespace std::chrono;

namespace {

DateFormatter::Date at(year_month_day day, int hour, int minute)
{
    return sys_days{day} + hours{hour} + minutes{minute};
}

std::string formatted(DateFormatter::Date date, const std::string& pattern, const std::string& locale = "en_US",
                      const std::string& zone = "UTC")
{
    DateFormatter formatter;
    formatter.setLocale(locale);
    formatter.setTimeZone(zone);
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(date);
}

// Sets the language variables for one test and puts the old values back afterwards.
class LanguageEnvironment {
public:
    // The environment belongs to the whole process, so nothing else should read or change it while
    // this object lives.
    explicit LanguageEnvironment(const char* value)
    {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            // An unset variable is kept apart from an empty one, so that the destructor can unset
            // it again instead of leaving it empty.
            saved_[index(name)] = old ? std::optional<std::string>(old) : std::nullopt;
            setenv(name, value, 1);
        }
    }
    ~LanguageEnvironment()
    {
        for (const char* name : kNames) {
            if (const auto& old = saved_[index(name)])
                setenv(name, old->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LC_ALL", "LC_TIME", "LANGUAGE"};
    static std::size_t index(const char* name)
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            if (std::string(kNames[i]) == name)
                return i;
        // Not reached by the calls above, which pass names out of kNames itself.
        return 0;
    }
    std::optional<std::string> saved_[std::size(kNames)];
};

} // namespace

TEST(DateFormatterTest, TheHourIsOnTheTwelveHourClockWithoutAMark)
{
    struct Case {
        int hour, minute;
        const char* zone;
        const char* expected;
    };
    // Hours run from 1 to 12, so half past midnight reads 12:30. The hour has no leading zero but
    // the minute keeps its own, as in 9:05.
    const Case cases[] = {
        {14, 7, "UTC", "2:07"},   {0, 30, "UTC", "12:30"}, {12, 0, "UTC", "12:00"},
        {9, 5, "UTC", "9:05"},    {23, 59, "UTC", "11:59"},
        {14, 7, "Asia/Kolkata", "7:37"}, // the zone's own hour, half an hour off included
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(at(2011y / March / 8, c.hour, c.minute), "h:mm", "en_US", c.zone), c.expected)
            << c.hour << ":" << c.minute << " " << c.zone;
}

TEST(DateFormatterTest, OneFormatterGivesTheTimeThenTheDateAfterItsPatternChanges)
{
    DateFormatter formatter;
    formatter.setLocale("en_US");
    formatter.setTimeZone("UTC");
    formatter.setDateFormat("h:mm");
    EXPECT_EQ(formatter.stringFromDate(at(2011y / March / 8, 14, 7)), "2:07");
    formatter.setDateFormat("eeee, MMMM d");
    EXPECT_EQ(formatter.stringFromDate(at(2011y / March / 8, 14, 7)), "Tuesday, March 8");
    // Auckland is 13 hours ahead on this date, so 14:07 on Tuesday is 3:07 on Wednesday there.
    formatter.setTimeZone("Pacific/Auckland");
    EXPECT_EQ(formatter.stringFromDate(at(2011y / March / 8, 14, 7)), "Wednesday, March 9") << "already tomorrow there";
}

TEST(DateFormatterTest, TheDateReadsInEnglishUnderAnotherLanguage)
{
    // Stays in force to the end of the test, so the English result below can only come from the
    // locale that was set.
    LanguageEnvironment german("de_DE.UTF-8");
    EXPECT_EQ(formatted(at(2011y / January / 1, 10, 0), "eeee, MMMM d"), "Saturday, January 1");
    EXPECT_EQ(formatted(at(2011y / January / 1, 10, 0), "eeee, MMMM d", "de_DE"), "Samstag, Januar 1")
        << "the locale asked for is the one used";
}
