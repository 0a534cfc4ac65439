#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include <string>
#include <vector>

namespace services {

// One message as the composer hands it to the mail program. Empty fields were not given.
struct MailMessage {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;

    bool operator==(const MailMessage&) const = default;
};

} // namespace services
