#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace base {

// Turns moments into text with Unicode date patterns ("h:mm", "eeee, MMMM d") in a locale of the
// caller's choosing, so that a fixed locale reads the same whatever the user's language.
class DateFormatter {
public:
    using Date = std::chrono::system_clock::time_point;

    DateFormatter();
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    // The user's locale and the machine's time zone until set.
    const std::string& locale() const { return locale_; }
    void setLocale(std::string identifier);
    const std::string& dateFormat() const { return dateFormat_; }
    void setDateFormat(std::string pattern);
    // An identifier such as "UTC" or "Europe/Berlin"; empty is the machine's zone.
    const std::string& timeZone() const { return timeZone_; }
    void setTimeZone(std::string identifier);

    // Empty when the pattern cannot be used.
    std::string stringFromDate(Date date) const;

private:
    class Formatter;
    void invalidate();
    const Formatter* formatter() const;

    std::string locale_;
    std::string dateFormat_;
    std::string timeZone_;
    // Made on first use after a change: building one is the costly part.
    mutable std::unique_ptr<Formatter> formatter_;
};

} // namespace base
