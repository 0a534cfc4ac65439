/*
 * Formats time points through an ICU formatter that is built from the locale, pattern and time
 * zone at the first request and then reused. A setter that changes one of the three discards it,
 * so the next stringFromDate builds a new one with the current settings.
 */
#include "platform/base/DateFormatter.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace base {

class DateFormatter::Formatter {
public:
    Formatter(const std::string& locale, const std::string& pattern, const std::string& timeZone)
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale chosen = locale.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(locale.c_str());
        format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), chosen, status);
        // ICU reports a failure in status instead of throwing; dropping the object makes format()
        // return empty text.
        if (U_FAILURE(status)) {
            format_.reset();
            return;
        }
        // Without an identifier the formatter keeps ICU's default zone. adoptTimeZone takes
        // ownership of the zone, so it is not deleted here.
        if (!timeZone.empty())
            format_->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    }

    std::string format(Date date) const
    {
        if (!format_)
            return {};
        // UDate counts milliseconds since 1970, so the finer digits of the clock are cut off.
        auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch());
        icu::UnicodeString text;
        format_->format(static_cast<UDate>(milliseconds.count()), text);
        std::string utf8;
        text.toUTF8String(utf8);
        return utf8;
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

DateFormatter::DateFormatter() = default;
DateFormatter::~DateFormatter() = default;

void DateFormatter::setLocale(std::string identifier)
{
    if (identifier == locale_)
        return;
    locale_ = std::move(identifier);
    invalidate();
}

void DateFormatter::setDateFormat(std::string pattern)
{
    if (pattern == dateFormat_)
        return;
    dateFormat_ = std::move(pattern);
    invalidate();
}

void DateFormatter::setTimeZone(std::string identifier)
{
    if (identifier == timeZone_)
        return;
    timeZone_ = std::move(identifier);
    invalidate();
}

void DateFormatter::invalidate()
{
    formatter_.reset();
}

// Const callers fill the mutable cache here without a lock, so threads sharing one object must
// take turns.
const DateFormatter::Formatter* DateFormatter::formatter() const
{
    if (!formatter_)
        formatter_ = std::make_unique<Formatter>(locale_, dateFormat_, timeZone_);
    return formatter_.get();
}

std::string DateFormatter::stringFromDate(Date date) const
{
    return formatter()->format(date);
}

} // namespace base
