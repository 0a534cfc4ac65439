#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/services/MailMessage.h"

#include <string>

namespace services {

// A message as a mailto: link, for mail programs that take one: recipients in the path (comma
// separated), then "subject" and "body" query values, each percent-encoded here byte by byte
// (everything but letters, digits and "-._~", so "+", "&", "=", "#" and line breaks survive).
// An HTML body goes as its plain text.
class MailtoLink {
public:
    static std::string build(const MailMessage& message);
    // The text an HTML fragment shows: <br> and the ends of block elements become line breaks,
    // other tags go, entities are decoded, runs of blanks within a line collapse to one.
    static std::string plainTextOfHTML(const std::string& html);
};

} // namespace services
