#pragma once

#include <string>
#include <vector>

// The two mails of the About screen: a recommendation to a friend and feedback to the maker.
// Bodies are HTML.
struct AboutMail {
    // The name the mails and the About screen give the application.
    static constexpr const char* kDisplayName = "Pindrel";
    // The version the feedback mail reports, whatever the stored data version says.
    static constexpr const char* kFeedbackVersion = "1.1.0";

    std::string subject;
    std::string body;
    std::vector<std::string> recipients;

    // Texts by their keys in the string table; no recipients.
    static AboutMail recommendation();
    // To the support address; the body ends with the device's model and system lines.
    static AboutMail feedback(const std::string& model, const std::string& systemName,
                              const std::string& systemVersion);

    // The format's first "%@" replaced by the value (a format without one stays as it is).
    static std::string filled(const std::string& format, const std::string& value);
};
