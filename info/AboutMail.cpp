/*
 * Builds each mail as a value for the caller to present, putting names and device facts into "%@"
 * formats through filled and joining the pieces with HTML line breaks.
 */
#include "info/AboutMail.h"

#include "common/CommonUtils.h"
#include "core/AppSettings.h"
#include "info/StoreLinks.h"

namespace {

constexpr std::size_t kBodyCapacity = 200;

} // namespace

AboutMail AboutMail::recommendation()
{
    AboutMail mail;
    mail.subject = filled(CommonUtils::localized("about.email.subject"), kDisplayName);
    // Only saves reallocations; a longer body still grows past it.
    mail.body.reserve(kBodyCapacity);
    mail.body += filled(CommonUtils::localized("about.email.body"), kDisplayName);
    mail.body += "<br/>";
    mail.body += StoreLinks::webPageLink();
    return mail;
}

AboutMail AboutMail::feedback(const std::string& model, const std::string& systemName, const std::string& systemVersion)
{
    AboutMail mail;
    mail.subject = filled(CommonUtils::localized("about.feedback.subject"), kDisplayName);
    // Room for the user to write in, above the facts the maker needs.
    mail.body += "<br/><br/><br/><br/><br/>";
    mail.body += filled("App Name: %@<br/>", kDisplayName);
    mail.body += filled("App Version: %@<br/>", kFeedbackVersion);
    mail.body += filled("Model: %@<br/>", model);
    mail.body += "System: " + systemName + " " + systemVersion + "<br/>";
    mail.recipients = {AppSettings::shared().supportAddress()};
    return mail;
}

std::string AboutMail::filled(const std::string& format, const std::string& value)
{
    auto at = format.find("%@");
    if (at == std::string::npos)
        return format;
    // Skips the two characters of the marker: in "Model: %@<br/>" it is at 7, so the text resumes
    // at 9 with "<br/>". The value is not searched, so a "%@" inside it stays, as does a second
    // one in the format.
    return format.substr(0, at) + value + format.substr(at + 2);
}
